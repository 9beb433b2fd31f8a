// gl_bench: what the gl module costs a frame drawn with shaders, and how soon a saved shader is
// on show in --dev.
//
//   frame/framework  LANTERN's three passes (examples/lantern/data/shaders/) through the gl
//                    module: its programs, render targets and chain, into the framework's frame,
//                    presented by the platform layer (the copy to the window included)
//   frame/bare       the same shaders in a bare program: SDL's window and a 3.3 core context,
//                    the sources put together by hand, two frame buffers of its own and the last
//                    pass straight into the window
//   frame/bare-copied  the bare program with the last pass into a frame buffer of the frame's
//                    size copied to the window, as the framework presents its frame: what is left
//                    between this and frame/framework is the framework's own
//   reload           a shader file saved, then the developer mode's work before the next frame
//                    (the files' times looked at, the program compiled and linked again) and that
//                    frame drawn and shown: the time from the save to the frame that shows it
//
// Each iteration ends with glFinish, so the frame's drawing is in it. Times are the processor
// time of the whole process (llvmpipe draws on threads of its own), read by hand: Google
// Benchmark's own CPU time counts only the calling thread. Windowed, 640 × 480, at 1 s.
//
//   gl_bench [BENCHMARK OPTIONS]     from the repository root, with a display; bench/gl.sh runs it

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/moment.h"
#include "demosystem/gl/gl.h"
#include "demosystem/gl/program.h"
#include "demosystem/gl/renderTarget.h"
#include "demosystem/log/log.h"
#include "demosystem/platform/events.h"
#include "demosystem/platform/window.h"

using namespace demosystem;

namespace {

constexpr int width = 640, height = 480;
constexpr float seconds = 6.0f;  // a moment where the lantern lights the pillars
const std::string shaders = "examples/lantern/data/shaders/";

long ignoreMessages(platform::Window*, const platform::Message&) { return 0; }

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The framework's window and 3.3 core context, shown; torn down when it goes.
struct FrameworkWindow {
    platform::Window* window = nullptr;
    platform::DrawSurface* surface = nullptr;
    platform::GLContext* context = nullptr;

    bool open()
    {
        platform::requestContext({true, 3, 3, false});
        if (!platform::registerWindowClass(ignoreMessages)) return false;
        window = platform::createWindow("gl_bench", width, height, false);
        surface = window ? platform::getDrawSurface(window) : nullptr;
        if (surface) platform::setPixelFormat(surface, {32, 16, true});
        context = surface ? platform::createContext(surface) : nullptr;
        if (!context || !platform::makeCurrent(surface, context)) return false;
        const gl::ContextRequest request = gl::coreProfile();
        platform::showWindow(window);
        return request.prepare(request);
    }
    ~FrameworkWindow()
    {
        if (context) {
            platform::makeCurrent(surface, nullptr);
            platform::deleteContext(context);
        }
        if (window) platform::destroyWindow(window);
        platform::unregisterWindowClass();
        platform::requestContext({});
    }
};

struct Lantern {
    gl::Program scene, glow, finish;
    gl::RenderTarget sceneTarget;
    gl::RenderTarget glowTarget{{0.5f}};

    bool load(const std::string& folder)
    {
        return scene.load(nullptr, (folder + "scene.frag").c_str()) && glow.load(nullptr, (folder + "glow.frag").c_str()) &&
               finish.load(nullptr, (folder + "finish.frag").c_str());
    }
    void draw()
    {
        using gl::Pass;
        gl::drawChain({Pass{&scene, {}, &sceneTarget},
                                   Pass{&glow, {{"scene", sceneTarget}}, &glowTarget},
                                   Pass{&finish, {{"scene", sceneTarget}, {"glow", glowTarget}}, nullptr}},
                                  seconds);
    }
};

void frameThroughFramework(benchmark::State& state)
{
    FrameworkWindow window;
    if (!window.open()) return state.SkipWithError("no 3.3 core context");
    Lantern lantern;
    if (!lantern.load(shaders)) return state.SkipWithError("the shaders do not compile (run from the repository root)");
    platform::Message message;
    for (auto _ : state) {
        while (platform::peekMessage(message)) {}
        const double began = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        lantern.draw();
        platform::swapBuffers(window.surface);
        glFinish();
        state.SetIterationTime((clockMs(CLOCK_PROCESS_CPUTIME_ID) - began) / 1e3);
    }
}

// The bare program's passes: each fragment shader with the version line and common.glsl put in
// by hand, behind the one vertex shader of a fullscreen triangle.
GLuint bareProgram(const std::string& fragmentFile)
{
    const std::string vertex = "#version 330 core\nout vec2 uv;\nvoid main() {\n"
                               "  vec2 c = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
                               "  uv = c; gl_Position = vec4(c * 2.0 - 1.0, 0.0, 1.0);\n}\n";
    std::string fragment = readText(shaders + fragmentFile);
    const std::string include = "#include \"common.glsl\"";
    if (const auto at = fragment.find(include); at != std::string::npos)
        fragment.replace(at, include.size(), readText(shaders + "common.glsl"));
    fragment = "#version 330 core\n" + fragment;
    const GLuint program = glCreateProgram();
    for (const auto& [kind, text] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(kind);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

struct BareTarget {
    GLuint frameBuffer = 0, texture = 0;
    int width = 0, height = 0;
    void make(int w, int h)
    {
        width = w, height = h;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
};

void useWithUniforms(GLuint program, int w, int h)
{
    glUseProgram(program);
    glUniform1f(glGetUniformLocation(program, "time"), seconds);
    glUniform2f(glGetUniformLocation(program, "resolution"), float(w), float(h));
}

void bindTexture(GLuint program, const char* sampler, int unit, GLuint texture)
{
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, sampler), unit);
}

void frameBare(benchmark::State& state, bool throughFrameBuffer)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no display");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("gl_bench bare", 0, 0, width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || !gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)))
        return state.SkipWithError("no 3.3 core context");
    const GLuint scene = bareProgram("scene.frag"), glow = bareProgram("glow.frag"), finish = bareProgram("finish.frag");
    if (!scene || !glow || !finish) return state.SkipWithError("the shaders do not compile (run from the repository root)");
    BareTarget sceneTarget, glowTarget, frame;
    sceneTarget.make(width, height);
    glowTarget.make(width / 2, height / 2);
    if (throughFrameBuffer) frame.make(width, height);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    SDL_Event event;
    for (auto _ : state) {
        while (SDL_PollEvent(&event)) {}
        const double began = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.frameBuffer);
        glViewport(0, 0, width, height);
        useWithUniforms(scene, width, height);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, glowTarget.frameBuffer);
        glViewport(0, 0, width / 2, height / 2);
        useWithUniforms(glow, width / 2, height / 2);
        bindTexture(glow, "scene", 0, sceneTarget.texture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, frame.frameBuffer);  // 0: the window
        glViewport(0, 0, width, height);
        useWithUniforms(finish, width, height);
        bindTexture(finish, "scene", 0, sceneTarget.texture);
        bindTexture(finish, "glow", 1, glowTarget.texture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        if (throughFrameBuffer) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        SDL_GL_SwapWindow(window);
        glFinish();
        state.SetIterationTime((clockMs(CLOCK_PROCESS_CPUTIME_ID) - began) / 1e3);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void reloadToFrame(benchmark::State& state)
{
    FrameworkWindow window;
    if (!window.open()) return state.SkipWithError("no 3.3 core context");
    // A copy of the shaders to save over: the finish, with the glow's strength changed each time.
    char folder[] = "/tmp/gl-bench-XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    const std::string copy = std::string(folder) + "/";
    for (const char* name : {"common.glsl", "scene.frag", "glow.frag", "finish.frag"})
        std::ofstream(copy + name) << readText(shaders + name);
    const std::string finish = readText(shaders + "finish.frag");
    Lantern lantern;
    if (!lantern.load(copy)) return state.SkipWithError("the shaders do not compile (run from the repository root)");
    std::string problem;
    int saved = 0;
    setLogSink([](const LogLine&) {});  // no "compiled again" a save
    for (auto _ : state) {
        std::string edited = finish;
        // A new constant each time, so that no cache of the driver's has the program already.
        edited.replace(edited.find("1.6 *"), 5, std::to_string(1.6 + 1e-5 * ++saved) + " *");
        std::ofstream(copy + "finish.frag") << edited;  // saved: closed here
        // (Two saves an iteration apart are told apart by their file times, whose clock ticks
        // every few milliseconds: an iteration takes longer.)
        const double began = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        if (gl::reloadChangedPrograms(problem) != 1 || !problem.empty())
            return state.SkipWithError("the saved shader was not compiled again");
        lantern.draw();
        platform::swapBuffers(window.surface);
        glFinish();
        state.SetIterationTime((clockMs(CLOCK_PROCESS_CPUTIME_ID) - began) / 1e3);
    }
    setLogSink({});
    for (const char* name : {"common.glsl", "scene.frag", "glow.frag", "finish.frag"})
        std::remove((copy + name).c_str());
    rmdir(folder);
}

BENCHMARK(frameThroughFramework)->Name("frame/framework")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(frameBare, intoWindow, false)->Name("frame/bare")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(frameBare, throughFrameBuffer, true)
    ->Name("frame/bare-copied")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(reloadToFrame)->Name("reload")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
