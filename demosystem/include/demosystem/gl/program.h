#pragma once
// A shader program named by its files in data/: a vertex and a fragment shader, each of which may
// include shared files (`#include "noise.glsl"`, from the including file's folder). The framework
// writes the version line (GLSL 3.30 core, or GLSL ES 3.00 in the browser), so one source serves
// both, and gives the program the usual uniforms it declares:
//
//   uniform float time;        // the seconds `use` is given
//   uniform int frame;         // those seconds as a frame at 60 frames a second
//   uniform vec2 resolution;   // the size in pixels of what it draws into (the viewport)
//
// A compile or link error is a console line per driver message, naming the file and the line
// ("(gl) data/shaders/sky.frag:12: error: ..."), and `load` returns false. In --dev a program whose
// files are saved is compiled again before the next frame; one that fails keeps the last program
// that worked and shows its error in the overlay.

#include <string>
#include <vector>

#include "demosystem/gl/gl.h"

namespace demosystem::gl {

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links the two files; a null `vertexPath` takes the framework's vertex shader of
    // a fullscreen pass, which hands the fragment shader `in vec2 uv` (0 to 1 over the target).
    // Needs the current context. False, with its console lines, when it does not compile or link.
    bool load(const char* vertexPath, const char* fragmentPath);

    // Compiles again if one of its files (included ones too) changed on disk since the last
    // compile; true when it did, whether or not that worked.
    bool reloadIfChanged();

    // The program that last compiled and linked, 0 before one did.
    GLuint name() const { return program; }
    // What went wrong the last time, "file:line: message"; empty when the last compile worked.
    const std::string& error() const { return lastError; }

    // Makes it current and sets the usual uniforms it declares.
    void use(float seconds) const;
    // The location of one of its uniforms, -1 when it has none of that name.
    GLint uniform(const char* uniformName) const;

private:
    struct File {
        std::string path;
        long long modified = 0;
    };
    std::string vertexPath;  // empty: the fullscreen pass's
    std::string fragmentPath;
    std::vector<File> files;  // what the last compile read, to watch
    GLuint program = 0;
    GLint timeAt = -1, frameAt = -1, resolutionAt = -1;
    std::string lastError;

    bool compile();
};

// Every program that is loaded, compiled again where its files changed (the developer mode does
// it before each frame); returns how many were. `problem` gets a short line for the overlay while
// any program's last compile failed, and is emptied when none did.
int reloadChangedPrograms(std::string& problem);

}  // namespace demosystem::gl
