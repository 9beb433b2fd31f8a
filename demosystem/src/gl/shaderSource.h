#pragma once
// A shader's source as the compiler gets it, put together from its data files: the version line
// the framework writes for the context (GLSL 3.30 core or GLSL ES 3.00), then the file with each
// `#include "file"` line replaced by that file (named from the including file's folder). Each line
// of the text remembers the file and line it came from, so that the driver's messages, which name
// a line of the whole text, are told as "file:line" again. (Numbering each file as a source string
// with `#line` would say the same more simply, but Mesa names the wrong string in some messages.)

#include <string>
#include <vector>

namespace demosystem::gl {

struct ShaderSource {
    struct Origin {
        int file;  // into `files`; -1 for the lines the framework writes
        int line;
    };
    std::string text;                // for glShaderSource; empty when it could not be made
    std::vector<Origin> origins;     // of each line of `text`, the first line first
    std::vector<std::string> files;  // the files it was made of, the named one first
    std::string error;               // "file:line: what", when it could not be made
};

// The version line, and the precision an ES fragment shader must state.
const char* versionLine(bool es);

// Reads `path` with what it includes; an include of a file it is already inside, an include
// deeper than `maxIncludeDepth`, a file that cannot be read or a `#version` line of its own is an
// error naming the file and the line.
constexpr int maxIncludeDepth = 16;
ShaderSource assembleShader(const std::string& path, bool es);

// The driver's compile log, each message whose place it can read ("0:12(5): error", "0(12) :
// error", "ERROR: 0:12:") with that place told as "file:line"; other lines as they are. One line
// of text each, without the line breaks.
std::vector<std::string> placeMessages(const std::string& log, const ShaderSource& source);

}  // namespace demosystem::gl
