#pragma once
// Where the running program's file lies, for what ships beside it (a release's data/ folder).

#include <string>

namespace platform {

// The folder of the program's file, ending in its separator; empty when the system cannot tell.
std::string programFolder();

}  // namespace platform
