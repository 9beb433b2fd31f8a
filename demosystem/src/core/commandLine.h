#pragma once
// The demo's command line: what a viewer may choose without the setup dialog (the display
// settings, the dialog itself, the render scale, silence), read before the demo system is made.
// The demo system's own parameter string stays empty, so its help box keeps its old role; the
// options it lists (`-windowed`, `-z16`, `-640x480` ...) are accepted here under those spellings.
// With no options every choice is the default and the program runs exactly as it always did.

#include <cstdint>
#include <optional>
#include <string>

#include "demosystem/core/displaySettings.h"
#include "demosystem/core/production.h"
#include "demosystem/platform/window.h"

namespace demosystem {

// What the options chose; an empty field keeps the demo system's default.
struct CommandLine {
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    std::optional<std::uint32_t> colourBits;
    std::optional<std::uint32_t> depthBits;
    std::optional<bool> fullscreen;
    bool showSetupDialog = false;
    double renderScale = 1;  // or platform::fitRenderScale: the largest the screen shows
    bool sound = true;
    bool developerMode = false;  // --dev: the transport, its overlay and picture reload
    // --sync HOST:PORT: the sync editor the developer mode links to; empty for its default.
    std::string syncHost;
    std::uint16_t syncPort = 0;
};

constexpr double maxRenderScale = 4;

// What `parseCommandLine` decided: run with `options`, or end at once with `exitCode`
// (0 after --help or --version, 2 after a bad option, which it has named on standard error).
struct ParsedCommandLine {
    CommandLine options;
    std::optional<int> exitCode;
};

// The production gives the program's name, its description and its version.
ParsedCommandLine parseCommandLine(const Production& production, int argc, const char* const* argv);

// A drawing area's size, WIDTHxHEIGHT, as the demo and the capture tool take it: each side from
// 16 (below it there is nothing to see) to 4096 (the window title shows at most four digits).
constexpr std::uint32_t minSide = 16;
constexpr std::uint32_t maxSide = 4096;
enum class SizeReading { Size, NotASize, OutOfRange };
SizeReading readSideBySide(const std::string& text, std::uint32_t& width, std::uint32_t& height);

// Writes the chosen settings over the demo system's defaults, as the setup dialog does.
void applyCommandLine(const CommandLine& options, DisplaySettings& settings);

}  // namespace demosystem
