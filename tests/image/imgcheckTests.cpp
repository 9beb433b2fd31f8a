// The imgcheck tool, run as a user runs it: exit status, console lines and the PAM it writes.
#include "tests/image/imageFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs the imgcheck program through the shell and checks what it prints, returns and leaves on
// disk. The fixture sends both output streams to files in its temporary folder, reads them into a
// ToolRun and deletes them, so a later look at the folder shows just the input and what the tool
// wrote. One test compares a written picture byte for byte. The table-driven one fills real paths
// into argument patterns and checks the exit status, the usage text and that a failed run leaves
// no output file.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class ImgcheckTest : public testing::Test {
protected:
    ToolRun imgcheck(const std::string& arguments)
    {
        const std::string out = folder.path() + "/stdout";
        const std::string err = folder.path() + "/stderr";
        // The shell splits this line, so paths in arguments must hold no spaces or special
        // characters. The result is a wait status, not the exit code itself.
        const int raw = std::system((std::string(IMGCHECK_PATH) + " " + arguments + " >" + out + " 2>" + err).c_str());
        // A shell that did not exit normally gives -1, which no case expects. Both files are read
        // here, before they are removed.
        ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return run;
    }

    // A file that cannot be opened gives an empty string, just like an empty file.
    static std::string slurp(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to be comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
};

TEST_F(ImgcheckTest, WritesTheDecodedImageAsPamTopRowFirst)
{
    // Stored bottom row first: (1, 2, 3, 4) then (5, 6, 7, 8) as B, G, R, A.
    const std::string path = folder.write("a.tga", tgaFile({1, 2, 32}, {1, 2, 3, 4, 5, 6, 7, 8}));
    const ToolRun run = imgcheck("-o " + folder.path() + "/a.pam " + path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "(imlo) loading file: " + path +
                           " into texture 0\n"
                           "(tga) width: 1, height: 2, bpp: 32\n");
    // The pixel stored last, 5 6 7 8, is the top row and comes first, with blue and red swapped: 7
    // 6 5 8.
    EXPECT_EQ(slurp(folder.path() + "/a.pam"),
              std::string("P7\nWIDTH 1\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                          "\x07\x06\x05\x08\x03\x02\x01\x04"));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"a.pam", "a.tga"}));
}

// Status 0 means an image was loaded, 1 that the file gave none, 2 that the command line was
// wrong.
struct StatusCase {
    const char* name;
    const char* arguments;  // FILE stands for a file of the given bytes
    Bytes (*file)();
    int status;
};

// clang-format off
const StatusCase statusCases[] = {
    {"rgb_bmp", "FILE", [] { return bmpFile({1, 1}, {1, 2, 3, 0}); }, 0},
    {"unrecognised", "-o OUT FILE", [] { return Bytes{'t', 'e', 'x', 't'}; }, 1},
    {"sixteen_bits", "-o OUT FILE", [] { return tgaFile({1, 1, 16}, {1, 2}); }, 1},
    {"unsupported_bmp", "FILE", [] { return bmpFile({1, 1, 8}, {1, 0, 0, 0}); }, 1},
    {"exif_jpeg", "FILE", [] { JpegOptions o; o.marker = JpegMarker::exif; return jpegFile(1, 1, {1, 2, 3}, o); }, 1},
    {"exif_jpeg_read_wide", "-w -o OUT FILE",
     [] { JpegOptions o; o.marker = JpegMarker::exif; return jpegFile(1, 1, {1, 2, 3}, o); }, 0},
    {"missing_file", "nothing_here", nullptr, 1},
    {"no_file", "", nullptr, 2},
    {"two_files", "FILE FILE", [] { return Bytes{}; }, 2},
    {"output_without_file", "-o", nullptr, 2},
    {"unknown_option", "-x FILE", [] { return Bytes{}; }, 2},
};
// clang-format on

class ImgcheckStatus : public ImgcheckTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(ImgcheckStatus, SaysWhetherTheDemoWouldUploadAnImage)
{
    const StatusCase& c = GetParam();
    std::string arguments = c.arguments;
    if (c.file) {
        const std::string path = folder.write("input", c.file());
        for (std::size_t at; (at = arguments.find("FILE")) != std::string::npos;)
            arguments.replace(at, 4, path);
    }
    if (const std::size_t at = arguments.find("OUT"); at != std::string::npos)
        arguments.replace(at, 3, folder.path() + "/out.pam");
    const ToolRun run = imgcheck(arguments);
    EXPECT_EQ(run.status, c.status);
    if (c.status == 2) {
        EXPECT_EQ(run.err, "usage: imgcheck [-w] [-o OUT.pam] FILE\n");
    }
    if (c.status != 0) {
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/out.pam"));
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, ImgcheckStatus, testing::ValuesIn(statusCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
