// The temporary folder and the capturing load of objTestFiles.h.
#include "tests/object3d/objTestFiles.h"

#include "object3d/objReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "objtestXXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& text) const
{
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size())
        throw std::runtime_error("cannot write " + path);
    std::fclose(file);
    return path;
}

LoadResult loadCapturing(Object3D& object, const std::string& path)
{
    testing::internal::CaptureStdout();
    const bool loaded = loadObj(object, path.c_str());
    return {loaded, testing::internal::GetCapturedStdout()};
}
