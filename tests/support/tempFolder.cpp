// Temporary folders for tests; see tempFolder.h.

#include "tests/support/tempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "demo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string TempFolder::write(const std::string& relativePath, std::string_view bytes) const
{
    const auto path = std::filesystem::path(folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()))
        throw std::runtime_error("cannot write " + path.string());
    std::fclose(file);
    return path.string();
}

TempWorkingFolder::TempWorkingFolder() : previous(std::filesystem::current_path().string())
{
    std::filesystem::current_path(path());
}

TempWorkingFolder::~TempWorkingFolder() { std::filesystem::current_path(previous); }
