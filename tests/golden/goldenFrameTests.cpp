// Golden frames: moments of the production, captured by the real demo-capture on its driven
// clock with a fixed bolt seed, compared with the pictures in tests/golden/references; and the
// bolt textures of one seed, which no moment shows. The moments are in moments.h.
//
// With DEMO_GOLDEN_MAKE_REFERENCES=1 it writes the references instead of comparing
// (tests/golden/make-references.sh); on a failure it leaves the captured picture and a map of
// the different pixels in the build folder's golden/ folder and names them.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "productions/kelvador/bolts.h"
#include "tests/golden/moments.h"
#include "tests/golden/picture.h"

namespace {

namespace fs = std::filesystem;

const std::string buildDir = std::getenv("DEMO_BUILD_DIR") ? std::getenv("DEMO_BUILD_DIR") : "build";
const fs::path outputDir = fs::path(buildDir) / "golden";
const fs::path referenceDir = "tests/golden/references";  // the tests run from the repository root

fs::path captureFolder(const std::string& run) { return outputDir / ("capture-" + run); }

fs::path capturedFrame(const Moment& moment)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", moment.frame);
    return captureFolder(moment.run) / name;
}

// Both runs at once, one per core; the result is what each said when it failed.
std::vector<std::string> captureAll()
{
    std::vector<std::string> failures(std::size(runs));
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < std::size(runs); ++i)
        workers.emplace_back([i, &failures] {
            const fs::path folder = captureFolder(runs[i].name);
            fs::remove_all(folder);
            const std::string log = (outputDir / (std::string(runs[i].name) + ".log")).string();
            const std::string command =
                buildDir + "/demo-capture " + runs[i].options + " --frames " + folder.string() + " >" + log + " 2>&1";
            const int status = std::system(command.c_str());
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures[i] = "'" + command + "' failed, see " + log;
        });
    for (auto& worker : workers)
        worker.join();
    return failures;
}

TEST(GoldenFrames, EachMomentLooksLikeItsReference)
{
    fs::create_directories(outputDir);
    for (const auto& failure : captureAll())
        ASSERT_TRUE(failure.empty()) << failure;

    const bool makeReferences = std::getenv("DEMO_GOLDEN_MAKE_REFERENCES") != nullptr;
    if (makeReferences) fs::create_directories(referenceDir);
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        const fs::path reference = referenceDir / (std::string(moment.name) + ".png");
        if (makeReferences) {
            fs::copy_file(capturedFrame(moment), reference, fs::copy_options::overwrite_existing);
            continue;
        }
        Picture actual, expected;
        std::string error;
        ASSERT_TRUE(readPicture(capturedFrame(moment).string(), actual, error)) << error;
        ASSERT_TRUE(readPicture(reference.string(), expected, error))
            << error << "\n(tests/golden/make-references.sh makes the references)";

        const PictureDifference difference = comparePictures(actual, expected);
        if (difference.sameSize && difference.differentShare <= allowedDifferentShare) continue;

        const fs::path actualCopy = outputDir / (std::string(moment.name) + "-actual.png");
        const fs::path map = outputDir / (std::string(moment.name) + "-difference.png");
        fs::copy_file(capturedFrame(moment), actualCopy, fs::copy_options::overwrite_existing);
        if (difference.sameSize) writePicture(map.string(), difference.map, error);
        ADD_FAILURE() << moment.name << " (frame " << moment.frame << " of the '" << moment.run
                      << "' capture) differs from " << reference.string() << ": "
                      << (difference.sameSize ? std::to_string(difference.differentPixels) + " pixels (" +
                                                    std::to_string(100 * difference.differentShare) + " %, at most " +
                                                    std::to_string(100 * allowedDifferentShare) + " % allowed)"
                                              : std::string("another size"))
                      << "\n  captured: " << actualCopy.string()
                      << (difference.sameSize ? "\n  difference (different pixels in red): " + map.string() : "");
    }
}

// The bolt walk, drawn on its own since the production never shows its strip: the sixteen
// bolts of one seeded sequence, stacked, must match their reference exactly. Seed 3 walks into
// the turn rule's boundary case (a bolt exactly on the line row = column - 240).
TEST(GoldenBolts, TheSixteenBoltsOfSeed3LookLikeTheirReference)
{
    constexpr std::uint32_t seed = 3;
    constexpr unsigned bolts = 16;
    SeededBoltRandom random(seed);
    Picture stack{boltWidth, boltHeight * bolts, {}};
    std::vector<std::uint8_t> image(boltImageBytes);
    for (unsigned bolt = 0; bolt < bolts; ++bolt) {
        drawBolt(image.data(), random);
        for (int pixel = 0; pixel < boltWidth * boltHeight; ++pixel)
            stack.rgb.insert(stack.rgb.end(), &image[pixel * 4], &image[pixel * 4 + 3]);
    }

    const fs::path reference = referenceDir / "bolts-seed-3.png";
    std::string error;
    if (std::getenv("DEMO_GOLDEN_MAKE_REFERENCES")) {
        ASSERT_TRUE(writePicture(reference.string(), stack, error)) << error;
        return;
    }
    Picture expected;
    ASSERT_TRUE(readPicture(reference.string(), expected, error)) << error;
    if (expected.rgb == stack.rgb) return;
    fs::create_directories(outputDir);
    const fs::path actualCopy = outputDir / "bolts-seed-3-actual.png";
    writePicture(actualCopy.string(), stack, error);
    ADD_FAILURE() << "the bolts of seed 3 differ from " << reference.string() << "\n  drawn: " << actualCopy.string();
}

}  // namespace
