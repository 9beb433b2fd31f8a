// Shader programs from data files, compiled, reported and compiled again; see
// demosystem/gl/program.h.

#include "demosystem/gl/program.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "demosystem/log/log.h"
#include "gl/shaderSource.h"

namespace demosystem::gl {
namespace {

// A triangle that covers the target, made from the vertex's number alone, so that a pass needs
// no vertex buffer; `uv` runs from 0 to 1 across the target.
const char fullscreenVertexShader[] =
    "out vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    uv = corner;\n"
    "    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";
const char fullscreenVertexName[] = "(the fullscreen pass's vertex shader)";

// Never destroyed: a production's programs are often globals of its own, destroyed at exit after
// any list of the framework's would be, and each takes itself off the list as it goes.
std::vector<Program*>& loadedPrograms()
{
    static auto* programs = new std::vector<Program*>;
    return *programs;
}

long long modifiedTime(const std::string& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    return error ? -1 : static_cast<long long>(time.time_since_epoch().count());
}

std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(std::min(log.find('\0'), log.size()));
    return log;
}

// A compiled shader, or 0 with the driver's messages placed in `files` and written as console lines.
GLuint compileShader(GLenum kind, const ShaderSource& source, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.text.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    const std::vector<std::string> messages = placeMessages(infoLog(shader, false), source);
    for (const std::string& message : messages)
        logLine("gl", "%s", message.c_str());
    error = messages.empty() ? source.files.front() + ": does not compile" : messages.front();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

Program::~Program()
{
    auto& programs = loadedPrograms();
    programs.erase(std::remove(programs.begin(), programs.end(), this), programs.end());
    // The context may be gone by now: its end deletes the program with it.
}

bool Program::load(const char* vertex, const char* fragment)
{
    vertexPath = vertex ? vertex : "";
    fragmentPath = fragment;
    auto& programs = loadedPrograms();
    if (std::find(programs.begin(), programs.end(), this) == programs.end()) programs.push_back(this);
    return compile();
}

bool Program::compile()
{
    const bool es = esContext();
    ShaderSource vertex;
    if (vertexPath.empty()) {
        vertex.text = std::string(versionLine(es)) + fullscreenVertexShader;
        vertex.files = {fullscreenVertexName};
    } else {
        vertex = assembleShader(vertexPath, es);
    }
    const ShaderSource fragment = assembleShader(fragmentPath, es);
    const ShaderSource* const sources[] = {&vertex, &fragment};

    files.clear();
    for (const ShaderSource* source : sources)
        for (const std::string& path : source->files)
            if (path != fullscreenVertexName) files.push_back({path, modifiedTime(path)});
    // A file that could not be read is watched too: saving it is what mends the program.
    for (const std::string& path : {vertexPath, fragmentPath})
        if (!path.empty() && std::none_of(files.begin(), files.end(), [&](const File& f) { return f.path == path; }))
            files.push_back({path, modifiedTime(path)});

    for (const ShaderSource* source : sources)
        if (!source->error.empty()) {
            lastError = source->error;
            logLine("gl", "%s", lastError.c_str());
            return false;
        }
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertex, lastError);
    const GLuint fragmentShader = vertexShader ? compileShader(GL_FRAGMENT_SHADER, fragment, lastError) : 0;
    if (!fragmentShader) {
        if (vertexShader) glDeleteShader(vertexShader);
        return false;
    }
    const GLuint linked = glCreateProgram();
    glAttachShader(linked, vertexShader);
    glAttachShader(linked, fragmentShader);
    glLinkProgram(linked);
    glDeleteShader(vertexShader);  // the program keeps them while it lives
    glDeleteShader(fragmentShader);
    GLint status = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &status);
    if (!status) {
        // A link error has no line: it names the program by its files.
        const std::string log = infoLog(linked, true);
        lastError = (vertexPath.empty() ? fullscreenVertexName : vertexPath) + " + " + fragmentPath +
                    ": does not link: " + log.substr(0, log.find('\n'));
        logLine("gl", "%s", lastError.c_str());
        glDeleteProgram(linked);
        return false;
    }
    if (program) glDeleteProgram(program);
    program = linked;
    timeAt = glGetUniformLocation(program, "time");
    frameAt = glGetUniformLocation(program, "frame");
    resolutionAt = glGetUniformLocation(program, "resolution");
    lastError.clear();
    return true;
}

bool Program::reloadIfChanged()
{
    const bool changed = std::any_of(files.begin(), files.end(),
                                     [](const File& file) { return modifiedTime(file.path) != file.modified; });
    if (!changed) return false;
    if (compile()) logLine("gl", "%s compiled again", fragmentPath.c_str());
    return true;
}

void Program::use(float seconds) const
{
    glUseProgram(program);
    if (!program) return;
    if (timeAt >= 0) glUniform1f(timeAt, seconds);
    if (frameAt >= 0) glUniform1i(frameAt, int(std::floor(seconds * 60.0f + 0.5f)));
    if (resolutionAt >= 0) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glUniform2f(resolutionAt, float(viewport[2]), float(viewport[3]));
    }
}

GLint Program::uniform(const char* uniformName) const
{
    return program ? glGetUniformLocation(program, uniformName) : -1;
}

int reloadChangedPrograms(std::string& problem)
{
    int reloaded = 0;
    problem.clear();
    for (Program* program : loadedPrograms()) {
        if (program->reloadIfChanged()) ++reloaded;
        if (!problem.empty() || program->error().empty()) continue;
        // The place alone, "file:line", in the overlay's upper-case letters.
        const std::string& error = program->error();
        const std::size_t colon = error.find(':');
        const std::size_t placeEnd = colon == std::string::npos ? colon : error.find(':', colon + 1);
        problem = "SHADER ERROR " + error.substr(0, placeEnd);
        for (char& character : problem)
            character = char(std::toupper(static_cast<unsigned char>(character)));
    }
    return reloaded;
}

}  // namespace demosystem::gl
