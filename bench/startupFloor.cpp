// startup_floor: the start-up's floor, the same work done alone with the same libraries and
// nothing of ours: a window with its OpenGL context, the sound opened and the soundtrack started,
// the production's pictures decoded with libpng and libjpeg and uploaded, each into a texture of
// its own, and sixteen bolt-sized uploads. Each picture and the bolts are done several times in a
// tight loop; the first time (what a start-up pays: cold caches, fresh memory) and the median of
// the loop are both reported. The window and the sound are opened once, as a program does. It is
// the one program outside platform/ that calls SDL itself: it is the floor without our layer.
//
// It prints "floor<TAB>phase<TAB>wall ms<TAB>CPU ms<TAB>loop wall ms<TAB>loop CPU ms" lines, with
// the phase names of demo_probe, to descriptor 3 when startup_bench started it (its pipe), otherwise
// to standard error. Run it from the folder that holds data/.

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "bench/moment.h"

namespace {

constexpr int repeats = 5;

std::FILE* reportFile = stderr;

Moment since(const Moment& began) { return now() - began; }

// The work done the first time in the process (as a start-up does it: cold caches, fresh memory)
// and, where it is repeated, its median in the tight loop.
void say(const char* phase, const Moment& first, const Moment& loop)
{
    std::fprintf(reportFile, "floor\t%s\t%.3f\t%.3f\t%.3f\t%.3f\n", phase, first.wallMs, first.cpuMs, loop.wallMs,
                 loop.cpuMs);
}

void say(const char* phase, const Moment& once) { say(phase, once, once); }

struct Repeated {
    Moment first;
    Moment median;
};

void upload(GLuint texture, int width, int height, bool alpha, const unsigned char* pixels)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : GL_RGB, width, height, 0, alpha ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, pixels);
}

bool decodePng(const char* path, GLuint texture)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_read_update_info(png, info);
    const int width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    pixels.resize(std::size_t(width) * height * channels);
    rows.resize(height);
    for (int y = 0; y < height; ++y)
        rows[y] = &pixels[std::size_t(height - 1 - y) * width * channels];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    upload(texture, width, height, channels == 4, pixels.data());
    return true;
}

bool decodeJpeg(const char* path, GLuint texture)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    jpeg_decompress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, file);
    jpeg_read_header(&jpeg, TRUE);
    jpeg_start_decompress(&jpeg);
    const int width = int(jpeg.output_width), height = int(jpeg.output_height), channels = jpeg.output_components;
    std::vector<unsigned char> pixels(std::size_t(width) * height * channels);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = &pixels[std::size_t(height - 1 - jpeg.output_scanline) * width * channels];
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    std::fclose(file);
    upload(texture, width, height, false, pixels.data());
    return true;
}

// The first run, and the median of each clock over the repeats.
template <typename Work>
Repeated repeat(Work work)
{
    Moment first;
    double wallMs[repeats], cpuMs[repeats];
    for (int i = 0; i < repeats; ++i) {
        const Moment began = now();
        work();
        const Moment each = since(began);
        if (i == 0) first = each;
        wallMs[i] = each.wallMs;
        cpuMs[i] = each.cpuMs;
    }
    std::sort(wallMs, wallMs + repeats);
    std::sort(cpuMs, cpuMs + repeats);
    return {first, {wallMs[repeats / 2], cpuMs[repeats / 2]}};
}

const char* const pictures[] = {
    "data/kelvador.png",       "data/credits.png",         "data/text/get_ready.png", "data/text/for_a.png",
    "data/text/world.png",     "data/text/premiere.png",   "data/text/behold.png",    "data/text/first_2d.png",
    "data/text/take_that.png", "data/text/flyby_ever.png", "data/illum.png",          "data/flyby.jpg",
};

}  // namespace

int main()
{
    const Moment atMain = now();
    // Started by startup_bench: the report goes into its pipe.
    if (const char* launched = std::getenv("DEMO_PROBE_LAUNCHED_MS")) {
        if (fcntl(3, F_GETFD) != -1) reportFile = fdopen(3, "w");
        say("process start to main (loading libraries)", {atMain.wallMs - std::atof(launched), atMain.cpuMs});
    }

    // The demo's display: a desktop-size fullscreen window with an OpenGL context.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 640, 480,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    say("platform and context (main to start-up)", since(atMain));

    Moment began = now();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) return 1;
    Mix_AllocateChannels(32);
    say("sound init", since(began));
    began = now();
    Mix_Music* music = Mix_LoadMUS("data/soundtrack.mp3");
    say("sound stream open", since(began));
    began = now();
    Mix_PlayMusic(music, 0);
    say("sound stream play", since(began));

    // Each picture and each bolt goes into a texture of its own, as in the demo.
    constexpr int boltCount = 16;
    GLuint textures[std::size(pictures) + boltCount] = {};
    glGenTextures(GLsizei(std::size(textures)), textures);
    char phase[96];
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        const char* path = pictures[i];
        const GLuint texture = textures[i];
        const std::size_t length = std::strlen(path);
        const bool jpeg = length > 4 && std::strcmp(path + length - 4, ".jpg") == 0;
        const Repeated took = repeat([&] { jpeg ? decodeJpeg(path, texture) : decodePng(path, texture); });
        std::snprintf(phase, sizeof phase, "picture %s", path);
        say(phase, took.first, took.median);
    }

    std::vector<unsigned char> bolt(256 * 32 * 4, 0);
    const Repeated bolts = repeat([&] {
        for (int i = 0; i < boltCount; ++i)
            upload(textures[std::size(pictures) + i], 256, 32, true, bolt.data());
    });
    say("bolts", bolts.first, bolts.median);
    std::fflush(reportFile);

    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
