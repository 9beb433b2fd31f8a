#pragma once
// Paths as the framework takes them apart: the folder a file lies in, and where the running
// program's file lies, for what ships beside it (a release's data/ folder).

#include <string>

namespace demosystem::platform {

// The folder that holds `path`, without its separator: "." for a bare name, "/" for a file at the
// root ("data/text/a.png": "data/text").
std::string folderOf(const std::string& path);

// The folder of the program's file, ending in its separator; empty when the system cannot tell.
std::string programFolder();

}  // namespace demosystem::platform
