#pragma once
// What a production hands over to the demo system, in one record: a frame, its length and its
// state record are all it must, and the framework supplies the rest of what it leaves out. The
// record lets the framework's tools run it as the demo does: the transport of the developer mode
// (exact seeks, pause, loops), the picture reload, and demo-capture with its golden frames. Each
// of those runs the production on the exact clock, frame by frame, and keeps its state by copying
// the state record, so the record must hold everything a frame advances.
//
// A production defines one `const Production` and passes it to runDemo or runCapture
// (demosystem/program/) from its entry points. Both check the record first: a required field
// left out is one line naming it and the exit code 2, in every program alike.

#include <cstddef>
#include <cstdint>

#include <GL/gl.h>

#include "demosystem/gl/contextRequest.h"
#include "demosystem/image/recognition.h"

namespace demosystem {

namespace platform {
struct SoundStream;
}

// A production's callback; it gets the window title (`appTitle`).
using DemoCallback = void (*)(char* title);

// How much of a frame runs: all of it, or only what moves the production's state, drawing
// nothing. An advanced frame leaves the state exactly as the drawn one would; it is how a seek or
// a capture from a late moment gets there.
enum class FrameWork { Draw, AdvanceOnly };

// A picture the production loads: its file, the texture it loads into (whose name the start-up
// generates first) and the slot its load reports progress for. Optional: the same picture made
// larger, which frames drawn at a render scale above 1 show instead (productionPictures.h).
struct PictureFile {
    const char* path;
    const GLuint* texture;
    int slot;
    const char* largerPath = nullptr;
};

// The usual production clock, for a production to keep in its state record and hand over as
// `Production::clock`: the framework then starts it after the start-up, advances it before every
// frame and ends the production once it passes `Production::seconds`. Its times add up in single
// precision, frame by frame, as the exact clock of capture and the transport counts them.
struct ProductionClock {
    std::int64_t lastCount = 0;  // the counter reading of the last frame
    double ticksPerSecond = 1;
    float seconds = 0;       // since the start
    float frameSeconds = 0;  // from the frame before to this one

    void start(std::int64_t now, double counterTicksPerSecond) { *this = {now, counterTicksPerSecond}; }
    void advanceTo(std::int64_t now)
    {
        frameSeconds = float(double(now - lastCount) / ticksPerSecond);
        lastCount = now;
        seconds += frameSeconds;
    }
};

struct Production {
    // How its programs introduce themselves. `programName` (1 to 40 characters) is the demo's
    // command in the usage, at the head of its messages and in its window title (the capture
    // tool is `programName`-capture unless `captureCommand` says otherwise); `--help` opens with
    // "`name`: `description`" and `--version` prints "`programName` (`name`) `version`" and the
    // demo system's own version, each part only when it is given.
    const char* programName = "demo";
    const char* name = "";
    const char* description = "";
    const char* version = "";

    // Required: one frame with the counter reading `now`, advanced by `work`.
    void (*runFrame)(std::int64_t now, FrameWork work) = nullptr;
    // Required: the production's length in seconds, above 0. The production ends in the first
    // frame whose time passes it; that frame is still drawn.
    float seconds = 0;
    // Required: the state record, plain data that a copy snapshots between two frames and that a
    // copy back restores (nothing in it may point into itself).
    void* state = nullptr;
    std::size_t stateSize = 0;

    // The production's clock, inside the state record. With it the framework starts the clock
    // when the start-up has returned, advances it before each `runFrame` and posts the quit
    // request past `seconds`; `setClock` and `frame` are then left out.
    ProductionClock* clock = nullptr;
    // Without `clock`, required: puts the production's clock at the counter reading `now`, on a
    // counter of that frequency, as the end of the start-up does with the platform's counter; the
    // production then posts the quit request past `seconds` itself.
    void (*setClock)(std::int64_t now, double ticksPerSecond) = nullptr;
    // Optional: the start-up (loads everything, starts the soundtrack; without `clock` it starts
    // the production's clock last) and the frame (reads the counter and runs `runFrame` with it;
    // left out, the framework's does just that), as the demo system calls them.
    DemoCallback startUp = nullptr;
    DemoCallback frame = nullptr;

    // The pictures, in the order the start-up loads them.
    const PictureFile* pictures = nullptr;
    std::size_t pictureCount = 0;
    // Which picture files the image loader recognises and how widely it reads them
    // (demosystem/image/recognition.h): the strict recognition unless the production opts in.
    PictureRecognition pictureRecognition = PictureRecognition::Strict;

    // The soundtrack's file (capture puts it into a video), the stream the start-up leaves (null
    // while none is open; the developer mode moves it with the picture), and the switch that
    // keeps the start-up from starting the sound at all.
    const char* soundtrackPath = nullptr;
    platform::SoundStream* const* soundStream = nullptr;
    bool* soundWanted = nullptr;
    // Optional. The music is the clock: once the start-up ends, the production's time is where
    // its soundtrack is and follows it, nudged a little each frame (demosystem/transport/
    // musicClock.h); the developer mode plays the music at the transport's time. Without a
    // stream playing (no sound, --no-sound, capture) the counter alone, as without it.
    bool clockFollowsMusic = false;

    // Optional. The window's class, which the production's desktop entry names, and its icon as
    // PNG bytes.
    const char* windowClass = nullptr;
    const unsigned char* iconPng = nullptr;
    unsigned iconPngSize = 0;

    // Optional. Where to find data/ when it is missing, after "run it from the folder that holds
    // data/" in the demo's warning.
    const char* dataFolderHint = "";
    // Optional. One more line for the developer mode's overlay (upper case, digits, ". : - [ ] /").
    void (*describeState)(char* line, std::size_t size) = nullptr;
    // Optional. Seeds what the production makes at random, for identical captures (--seed).
    void (*seed)(std::uint32_t value) = nullptr;

    // Optional. The setup dialog's picture, a BMP file of 16, 24 or 32 bits a pixel (358 x 165
    // fills its frame), such as "data/setup.bmp"; left out, the demo system's own. And its About
    // text; left out, one made of `name`, `version` and `description`.
    const char* setupPicture = nullptr;
    const char* aboutText = nullptr;
    // Optional. The capture tool's command as it is installed, which its help, usage and messages
    // name (a package may install it under another name than the build's); left out,
    // `programName`-capture. And the examples at the end of its --help, one a line, each starting
    // with that command; left out, a few made of the command, `programName` and `seconds`.
    const char* captureCommand = nullptr;
    const char* captureExamples = nullptr;

    // Optional. The OpenGL it draws with: by default the compatibility context of OpenGL 1.1; a
    // core profile with shaders from gl::coreProfile() (demosystem/gl/gl.h).
    gl::ContextRequest openGL;
};

}  // namespace demosystem
