#pragma once
// What a production hands over to the demo system, in one record. Its two callbacks are all the
// demo needs; the rest lets the framework's tools run it too: the transport of the developer mode
// (exact seeks, pause, loops), the picture reload, and demo-capture with its golden frames. Each
// of those runs the production on the exact clock, frame by frame, and keeps its state by copying
// the state record, so the record must hold everything a frame advances.
//
// A production defines one `const Production` and passes it to runDemo or runCapture
// (demosystem/program/) from its entry points.

#include <cstddef>
#include <cstdint>

#include <GL/gl.h>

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

struct Production {
    // How its programs introduce themselves. `programName` is the demo's command in the usage and
    // at the head of its messages (the capture tool is `programName`-capture); `--help` opens with
    // "`name`: `description`" and `--version` prints "`programName` (`name`) `version`" and the
    // demo system's own version.
    const char* programName = "demo";
    const char* name = "";
    const char* description = "";
    const char* version = "";

    // The start-up (loads everything, starts the soundtrack, starts the production's clock) and
    // the frame (reads the counter and runs `runFrame` with it), as the demo system calls them.
    DemoCallback startUp = nullptr;
    DemoCallback frame = nullptr;
    // One frame with the counter reading `now`. The production ends itself, by posting the quit
    // request, in the first frame whose time passes `seconds`; that frame is still drawn.
    void (*runFrame)(std::int64_t now, FrameWork work) = nullptr;
    // Puts the production's clock at the counter reading `now`, on a counter of that frequency, as
    // the end of the start-up does with the platform's counter.
    void (*setClock)(std::int64_t now, double ticksPerSecond) = nullptr;
    float seconds = 0;

    // The state record: plain data that a copy snapshots between two frames and that a copy back
    // restores (nothing in it may point into itself).
    void* state = nullptr;
    std::size_t stateSize = 0;

    // The pictures, in the order the start-up loads them.
    const PictureFile* pictures = nullptr;
    std::size_t pictureCount = 0;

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
};

}  // namespace demosystem
