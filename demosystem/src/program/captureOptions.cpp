// demo-capture's command line on CLI11, like the demo's; see captureOptions.h.

#include "program/captureOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/commandLine.h"
#include "demosystem/log/log.h"

namespace demosystem {

namespace {

// The help names each value as its text does, without CLI11's notes on its count and exclusions,
// which the texts and the description say in words (the checks' notes are left out with their
// empty descriptions).
class PlainFormatter : public CLI::Formatter {
    std::string make_option_opts(const CLI::Option* option) const override
    {
        // An option without a value has an empty type name and gets nothing here; the others get a
        // space and the text set with `type_name`, so `--fps` is followed by " N".
        return option->get_type_name().empty() ? "" : " " + option->get_type_name();
    }
};

// A production that gives no examples of its own gets these, made of its name and length.
std::string defaultExamples(const std::string& tool, const Production& production)
{
    char text[1024];
    // `%g` drops trailing zeros: a production of 45 seconds gets the example `--at 22.5`.
    std::snprintf(text, sizeof text,
                  "  %s --video %s.mp4\n"
                  "  %s --frames shots --to 1\n"
                  "  %s --at %g still.png --size 1280x720\n",
                  tool.c_str(), production.programName, tool.c_str(), tool.c_str(), double(production.seconds) / 2);
    return text;
}

bool endsInMp4(const std::string& path)
{
    // On a shorter path `size() - 4` would wrap round to a huge position, for which `substr`
    // throws.
    if (path.size() < 4) return false;
    std::string ending = path.substr(path.size() - 4);
    // `tolower` is defined for the values of an unsigned char, so the parameter's type keeps bytes
    // above 127 from arriving as negative numbers.
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending == ".mp4";
}

// An empty result when the text is FROM:TO; otherwise what is wrong with it.
std::string readSpace(const std::string& text, std::pair<double, double>& stretch)
{
    double from = 0, to = 0;
    char rest = 0;
    // The `%c` catches text after the second number: "4:6" fills two fields, "4:6s" three and "4:"
    // one, and only two pass. The comparisons are negated so that a NaN, for which they are false,
    // is refused as well.
    if (std::sscanf(text.c_str(), "%lf:%lf%c", &from, &to, &rest) != 2 || !(from >= 0) || !(to > from))
        return "--space takes FROM:TO in seconds with FROM below TO, such as 4:6 (got '" + text + "')";
    stretch = {from, to};
    return {};
}

}  // namespace

// Binds the options to fields of the result and lets CLI11 fill them and check their ranges, then
// checks what is left: that an output was chosen, the video's ending, the size and the space bar's
// stretch. The first problem found ends it.
ParsedCaptureOptions parseCaptureOptions(const Production& production, const std::string& toolName, int argc,
                                         char** argv)
{
    ParsedCaptureOptions parsed;
    CaptureOptions& options = parsed.options;
    const char* tool = toolName.c_str();
    // Returns a copy of the result with its exit code set, so that each check can end the parse
    // with `return fail(...)`.
    auto fail = [&](const std::string& message) {
        logUntagged(LogStream::Error, tool, "%s: %s", tool, message.c_str());
        parsed.exitCode = 2;
        return parsed;
    };

    const std::string description =
        "Runs the demo's production on an exact clock and writes what its frames show: as PNG files\n"
        "(--frames), one picture (--at) or a video (--video), one of the three. Run it from the folder\n"
        "that holds data/, like the demo.\n\n"
        "Examples:\n" +
        (production.captureExamples ? std::string(production.captureExamples) : defaultExamples(toolName, production));
    CLI::App app{description, tool};
    app.formatter(std::make_shared<PlainFormatter>());
    std::string size = "640x480", space;
    std::optional<double> to;
    auto* frames = app.add_option("--frames", options.framesFolder,
                                  "write every frame as DIR/frame-NNNNNN.png (NNNNNN: the frame number)")
                       ->type_name("DIR");
    auto* video = app.add_option("--video", options.videoPath,
                                 std::string("write an MP4 video with the soundtrack (") + ffmpegNeeded + ")")
                      ->type_name("FILE.mp4");
    // Takes exactly two values, so `options.at` is either empty or holds the seconds and the file
    // name; `stretchOf` and `CaptureOutput::prepare` index it on that ground.
    auto* at = app.add_option("--at", options.at, "write the one frame at SECONDS into FILE.png")
                   ->expected(2)
                   ->type_name("SECONDS FILE.png");
    // An exclusion holds in both directions in CLI11, so these two lines cover all three pairs.
    // That none was given at all is checked after the parse.
    frames->excludes(video)->excludes(at);
    video->excludes(at);
    app.add_option("--fps", options.framesPerSecond, "frames per second of the capture, 1 to 240 (default 60)")
        ->type_name("N")
        ->check(CLI::Range(1u, 240u).description(""));
    app.add_option("--size", size, "the demo's size WIDTHxHEIGHT (default 640x480)")->type_name("WxH");
    app.add_option("--scale", options.scale,
                   "draw at N times the size, 1 to 4, for a sharper picture of N times the size (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1.0, 4.0).description(""));
    app.add_option("--from", options.fromSeconds, "first second to write (default 0)")
        ->type_name("SECONDS")
        ->check(CLI::Validator(CLI::NonNegativeNumber).description(""));
    char length[64];
    // CLI11 keeps its own copy of the description, so the local buffer need not outlive this
    // function.
    std::snprintf(length, sizeof length, "last second to write (default: the end, %g s)", double(production.seconds));
    app.add_option("--to", to, length)
        ->type_name("SECONDS")
        ->check(CLI::Validator(CLI::NonNegativeNumber).description(""));
    // For a production without a seed the option does not exist, so giving it ends as a parse
    // error with exit code 2.
    if (production.seed)
        app.add_option("--seed", options.seed,
                       "seed of what the production makes at random (default 1), for identical runs")
            ->type_name("N");
    app.add_option("--space", space, "hold the space bar from FROM to TO seconds, such as 4:6")->type_name("FROM:TO");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::istringstream lines(app.help());
        for (std::string line; std::getline(lines, line);)
            writeLogLine(LogStream::Out, tool, line);
        parsed.exitCode = 0;
        return parsed;
    } catch (const CLI::ParseError& error) {
        return fail(std::string(error.what()) + " (see --help)");
    }
    if (frames->count() + video->count() + at->count() == 0)
        return fail("say what to write: --frames, --video or --at (see --help)");
    if (video->count() > 0 && !endsInMp4(options.videoPath))
        return fail("--video writes an MP4 video: give a file name ending in .mp4 (got '" + options.videoPath + "')");
    // The default "640x480" takes this path too, so width and height come from `size` in either
    // case. The scale is not part of it: 1280x720 at scale 1.5 stays that size here and gives
    // pictures of 1920x1080.
    if (readSideBySide(size, options.width, options.height) != SizeReading::Size)
        return fail("--size takes WIDTHxHEIGHT, each from 16 to 4096, such as 1280x720 (got '" + size + "')");
    options.toSeconds = to;
    if (!space.empty()) {
        std::pair<double, double> stretch;
        if (std::string problem = readSpace(space, stretch); !problem.empty()) return fail(problem);
        options.space = stretch;
    }
    return parsed;
}

// Turns seconds into frame numbers at the capture's rate. The lowest number given is 1, so a
// request for second 0 gets frame 1.
std::optional<Stretch> stretchOf(const CaptureOptions& options, const DrivenClock& clock, float productionSeconds,
                                 std::string& error)
{
    const double fps = options.framesPerSecond;
    const long lastFrame = clock.lastFrame();
    if (!options.at.empty()) {
        char* end = nullptr;
        const double seconds = std::strtod(options.at[0].c_str(), &end);
        // Anything left after the number, as in "2s", is refused, and the negated comparison
        // refuses a NaN too.
        if (*end != '\0' || !(seconds >= 0) || seconds > productionSeconds) {
            char range[64];
            std::snprintf(range, sizeof range, "--at takes SECONDS from 0 to %g and a file name",
                          double(productionSeconds));
            error = range + std::string(" (got '") + options.at[0] + "')";
            return std::nullopt;
        }
        // Takes the nearest frame: 2.51 s at 60 frames per second is 150.6, so frame 151.
        const long frame = std::max(1L, std::lround(seconds * fps));
        return Stretch{frame, frame};
    }
    // The first frame not before --from. The small tolerance absorbs rounding in the product: 0.07
    // s at 100 frames per second comes out a hair above 7, and a bare `ceil` would start at frame
    // 8.
    const long first = std::max(1L, long(std::ceil(options.fromSeconds * fps - 1e-9)));
    // The last frame not after --to, with the tolerance the other way: 0.29 s at 100 frames per
    // second comes out just below 29 and still gives frame 29. A --to past the end is cut to the
    // clock's last frame.
    const long last =
        options.toSeconds ? std::min(lastFrame, long(std::floor(*options.toSeconds * fps + 1e-9))) : lastFrame;
    // A --from beyond the last frame ends here too, even without a --to, since `last` is then the
    // clock's last frame.
    if (last < first) {
        error = "--to must not come before --from";
        return std::nullopt;
    }
    return Stretch{first, last};
}

}  // namespace demosystem
