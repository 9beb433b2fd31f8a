// The demo's command line on CLI11, the library the capture tool uses too. The old single-dash
// spellings are rewritten into the long options first: CLI11 would read `-windowed` as a row of
// one-letter flags.

#include "core/commandLine.h"

#include "demosystem/core/version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "demosystem/log/log.h"

namespace demosystem {

namespace {

// Adjacent literals are joined at compile time, so DEMOSYSTEM_VERSION has to be a string literal
// macro.
const char demoSystemVersion[] = "the Brisane demosystem " DEMOSYSTEM_VERSION;
// Printed by parseCommandLine after a bad option. CLI11 builds the --help text from the registered
// options, but this line is kept by hand, so a new option has to be added here too.
const char usageOptions[] =
    "[--windowed | --fullscreen] [--size WxH] [--colour-bits 16|32] [--depth-bits 16|24|32] [--setup] "
    "[--scale N|auto] [--no-sound] [--dev [--sync HOST:PORT]] [--help] [--version]";

// The options the demo system's help box lists, as the long options they mean.
struct OldSpelling {
    const char* old;
    // An option and its value are separate words here, as they would be in argv: -z16 becomes
    // --depth-bits followed by 16.
    std::vector<const char*> meaning;
};
// clang-format off
const OldSpelling oldSpellings[] = {
    {"-windowed",   {"--windowed"}},
    {"-fullscreen", {"--fullscreen"}},
    {"-z16",        {"--depth-bits", "16"}},
    {"-z32",        {"--depth-bits", "32"}},
    {"-16",         {"--colour-bits", "16"}},
    {"-32",         {"--colour-bits", "32"}},
    {"-640x480",    {"--size", "640x480"}},
    {"-800x600",    {"--size", "800x600"}},
    {"-1024x768",   {"--size", "1024x768"}},
    {"-1280x1024",  {"--size", "1280x1024"}},
};
// clang-format on

std::vector<std::string> withLongSpellings(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // Starts at 1 because CLI11's parse of a vector expects the arguments without the program's
    // name.
    for (int i = 1; i < argc; ++i) {
        const OldSpelling* match = nullptr;
        // The whole argument has to match, so -640x480 is rewritten while an unlisted size such as
        // -320x200 passes through unchanged for CLI11 to judge.
        for (const auto& spelling : oldSpellings)
            if (std::string(argv[i]) == spelling.old) match = &spelling;
        if (!match) {
            arguments.emplace_back(argv[i]);
            continue;
        }
        for (const char* word : match->meaning)
            arguments.emplace_back(word);
    }
    return arguments;
}

// An empty result when the text is a size; otherwise what is wrong with it.
std::string readSize(const std::string& text, std::uint32_t& width, std::uint32_t& height)
{
    // The outputs are written only for SizeReading::Size. OutOfRange leaves the switch for the
    // final return, which gives every path a result.
    switch (readSideBySide(text, width, height)) {
    case SizeReading::Size: return {};
    case SizeReading::NotASize: return "--size takes WIDTHxHEIGHT, such as 1024x768 (got '" + text + "')";
    case SizeReading::OutOfRange: break;
    }
    return "--size takes each side from 16 to 4096 (got '" + text + "')";
}

// A text of several lines as the lines it holds, each without its newline.
void writeLines(LogStream stream, const char* tag, const std::string& text)
{
    // A newline at the very end adds no empty line, while blank lines inside the text are kept as
    // lines of their own.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        writeLogLine(stream, tag, line);
}

std::string versionOf(const Production& production)
{
    // The program's name must not be null; the name and version may be null or empty and are then
    // left out. With "demo", "Title" and "1.2" the text begins "demo (Title) 1.2 on the Brisane
    // demosystem".
    std::string text = production.programName;
    if (production.name && production.name[0]) text += std::string(" (") + production.name + ")";
    if (production.version && production.version[0]) text += std::string(" ") + production.version;
    return text + " on " + demoSystemVersion;
}

// An empty result when the text is one of `allowed`.
std::string readBits(const char* option, const std::string& text, std::initializer_list<std::uint32_t> allowed,
                     std::uint32_t& bits)
{
    std::string choices;
    for (std::uint32_t value : allowed) {
        // Comparing text rather than numbers accepts just the plain spelling: "16" matches, "016"
        // and "16 " do not.
        if (text == std::to_string(value)) {
            bits = value;
            return {};
        }
        // The separator depends on the position: none before the first value, " or " before the
        // last, a comma between. {16, 24, 32} reads "16, 24 or 32" and {16, 32} reads "16 or 32".
        choices += (choices.empty() ? "" : value == *(allowed.end() - 1) ? " or " : ", ") + std::to_string(value);
    }
    return std::string(option) + " takes " + choices + " (got '" + text + "')";
}

std::string readScale(const std::string& text, double& scale)
{
    if (text == "auto") {
        // A marker rather than a factor, so it is stored without the range check below.
        scale = platform::fitRenderScale;
        return {};
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so anything left over, as in "2x", is
    // refused. The range test is written as a negation because "nan" parses but fails both
    // comparisons. The message spells out the limit that maxRenderScale holds; change them
    // together.
    if (text.empty() || *end != '\0' || !(value >= 1 && value <= maxRenderScale))
        return "--scale takes a number from 1 to 4, or auto (got '" + text + "')";
    scale = value;
    return {};
}

// A host name or an IPv4 address, or an IPv6 one in brackets, then a port from 1 to 65535.
std::string readEditorAddress(const std::string& text, std::string& host, std::uint16_t& port)
{
    const std::string problem = "--sync takes HOST:PORT, such as 127.0.0.1:1338 (got '" + text + "')";
    // The last colon is the one before the port, since an IPv6 address has colons of its own.
    // "[::1]:1338" splits into "[::1]" and "1338", and the brackets are then taken off to leave
    // "::1".
    const std::size_t colon = text.rfind(':');
    // Refusing a colon at the start also guarantees a name that is not empty, which front() and
    // back() below need.
    if (colon == std::string::npos || colon == 0) return problem;
    std::string name = text.substr(0, colon);
    if (name.front() == '[' && name.back() == ']' && name.size() > 2) {
        name = name.substr(1, name.size() - 2);
        // This checks the characters alone, not whether they form a valid address. An IPv6 address
        // without brackets fails in the other branch, whose set has no colon.
        if (name.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return problem;
    } else if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
                   std::string::npos ||
               name.size() > 253) {
        return problem;
    }
    const std::string digits = text.substr(colon + 1);
    // At most five digits and nothing else, so std::stoul cannot throw: the largest value it can
    // see is 99999, which the range check then refuses.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return problem;
    const unsigned long number = std::stoul(digits);
    if (number < 1 || number > 65535) return problem;
    // The outputs are written only once everything has passed, so a refused address leaves the
    // caller's host and port as they were.
    host = name;
    port = std::uint16_t(number);
    return {};
}

}  // namespace

SizeReading readSideBySide(const std::string& text, std::uint32_t& width, std::uint32_t& height)
{
    unsigned w = 0, h = 0;
    char rest = 0;
    // The %c catches trailing text: "640x480" converts two items, "640x480a" three and "640x" one.
    // The test on the first character refuses the leading blank or sign that %u would accept.
    if (std::sscanf(text.c_str(), "%ux%u%c", &w, &h, &rest) != 2 || text[0] < '0' || text[0] > '9')
        return SizeReading::NotASize;
    if (w < minSide || h < minSide || w > maxSide || h > maxSide) return SizeReading::OutOfRange;
    width = w;
    height = h;
    return SizeReading::Size;
}

ParsedCommandLine parseCommandLine(const Production& production, int argc, const char* const* argv)
{
    ParsedCommandLine parsed;
    CommandLine& options = parsed.options;
    const char* programName = production.programName;
    // Reports the message and the usage line, then returns a copy of the result with exit code 2.
    // The options in it may be partly filled, so a caller has to look at exitCode first.
    auto fail = [&](const std::string& message) {
        logUntagged(LogStream::Error, programName, "%s: %s", programName, message.c_str());
        logUntagged(LogStream::Error, programName, "usage: %s %s", programName, usageOptions);
        parsed.exitCode = 2;
        return parsed;
    };

    const std::string versionText = versionOf(production);
    const char* name = production.name && production.name[0] ? production.name : programName;
    const std::string description = production.description && production.description[0]
                                        ? std::string(": ") + production.description + " "
                                        : std::string(". ");
    CLI::App app{std::string(name) + description + "Run it from the folder that holds data/.", programName};
    app.set_version_flag("--version", versionText);
    // Two flags of their own, so the help lists each; the last of them given wins.
    app.add_flag_callback("--windowed", [&] { options.fullscreen = false; }, "in a window of the chosen size")
        ->trigger_on_parse();
    // trigger_on_parse runs the callback as the flag is met, which makes the order on the command
    // line count. With neither flag given, options.fullscreen stays empty.
    app.add_flag_callback("--fullscreen", [&] { options.fullscreen = true; }, "on the whole screen (the default)")
        ->trigger_on_parse();
    // CLI11 keeps references to these strings and fills them during the parse. They are taken as
    // text so that the readers above can check them and word the errors.
    std::string size, colourBits, depthBits, scale;
    auto* sized = app.add_option("--size", size, "drawing area WIDTHxHEIGHT (default 640x480)")->type_name("WxH");
    auto* coloured = app.add_option("--colour-bits", colourBits, "bits of colour (default 32)")->type_name("16|32");
    auto* depthed =
        app.add_option("--depth-bits", depthBits, "bits of the depth buffer (default 16)")->type_name("16|24|32");
    app.add_flag("--setup", options.showSetupDialog, "show the setup dialog first");
    auto* scaled =
        app.add_option("--scale", scale, "draw at N times the size, 1 to 4, or auto: as sharp as the screen allows")
            ->type_name("N|auto");
    bool silent = false;
    app.add_flag("--no-sound", silent, "no soundtrack, and no sound output is opened");
    app.add_flag("--dev", options.developerMode,
                 "developer mode: pause, step, seek and loop, an overlay, pictures reloaded when they change");

    std::string editor;
    auto* synced =
        app.add_option("--sync", editor, "with --dev: the sync editor to link to (default 127.0.0.1:1338)")
            ->type_name("HOST:PORT");

    std::vector<std::string> arguments = withLongSpellings(argc, argv);
    std::reverse(arguments.begin(), arguments.end());  // CLI11 takes them last first
    // The help and version exceptions derive from CLI::ParseError, so their handlers must come
    // before it; otherwise --help would end as a bad option with exit code 2.
    try {
        app.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        writeLines(LogStream::Out, programName,
                   app.help() +
                       "\nThe demo system's own spellings work too: -windowed -fullscreen -z16 -z32 -16 -32 -640x480 "
                       "-800x600 -1024x768 -1280x1024\n");
        parsed.exitCode = 0;
        return parsed;
    } catch (const CLI::CallForVersion&) {
        logUntagged(LogStream::Out, programName, "%s", versionText.c_str());
        parsed.exitCode = 0;
        return parsed;
    } catch (const CLI::ParseError& error) {
        return fail(error.what());
    }

    // count() tells an option that was given from one left out, so even an empty value is checked
    // and reported. Width and height go through locals because the fields are optionals, and both
    // are set together or not at all.
    if (sized->count() > 0) {
        std::uint32_t width = 0, height = 0;
        if (std::string problem = readSize(size, width, height); !problem.empty()) return fail(problem);
        options.width = width;
        options.height = height;
    }
    if (coloured->count() > 0) {
        std::uint32_t bits = 0;
        if (std::string problem = readBits("--colour-bits", colourBits, {16, 32}, bits); !problem.empty())
            return fail(problem);
        options.colourBits = bits;
    }
    if (depthed->count() > 0) {
        std::uint32_t bits = 0;
        if (std::string problem = readBits("--depth-bits", depthBits, {16, 24, 32}, bits); !problem.empty())
            return fail(problem);
        options.depthBits = bits;
    }
    if (scaled->count() > 0)
        if (std::string problem = readScale(scale, options.renderScale); !problem.empty()) return fail(problem);
    if (synced->count() > 0) {
        // Checked after the parse, so --sync may come before or after --dev.
        if (!options.developerMode) return fail("--sync links the developer mode to an editor: add --dev");
        if (std::string problem = readEditorAddress(editor, options.syncHost, options.syncPort); !problem.empty())
            return fail(problem);
    }
    options.sound = !silent;
    return parsed;
}

void applyCommandLine(const CommandLine& options, DisplaySettings& settings)
{
    // Empty fields leave the setting alone. The dialog, render scale, sound and developer choices
    // have no place in DisplaySettings and are not applied here.
    if (options.width) settings.width = *options.width;
    if (options.height) settings.height = *options.height;
    if (options.colourBits) settings.colourBits = *options.colourBits;
    if (options.depthBits) settings.depthBits = *options.depthBits;
    if (options.fullscreen) settings.fullscreen = *options.fullscreen ? 1 : 0;
}

}  // namespace demosystem
