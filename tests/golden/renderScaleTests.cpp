// The render scale on the golden moments: demo-capture --scale N draws each moment at N times
// the size. Averaged down to 640 × 480 it must be the same picture as the moment's reference
// (PSNR at least 30 dB, or a structural similarity of at least 0.95), and it must hold more
// detail than the reference enlarged to its size (the variance of the Laplacian at least 1.5
// times as large): the same composition, drawn sharper. At scale 3 each moment also prints how a
// viewer sees it: its steepest edges (the mean gradient over its steepest 5% of pixels) against
// the reference's enlarged, which a texture merely magnified leaves at 1 and detail soft at scale 1
// but drawn at the frame's own resolution takes towards 3 (pictureMeasures.h says where it cannot
// tell). They must be no softer than that, and averaged down the frame must be the reference by
// the PSNR alone. (At the titles and the grid the frame's steepest pixels are the grid's glow, soft
// by design at every size: the frames reach 1.1 there, and 1.7 to 1.9 at the flyby.)
//
// Drawing four times the pixels costs the software renderer about four times as long, so the fast
// case takes the first two titles at scale 2; the whole table, every moment at scales 2 and 3, is
// a long test.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/golden/moments.h"
#include "tests/golden/pictureMeasures.h"

namespace {

namespace fs = std::filesystem;

const std::string buildDir = std::getenv("DEMO_BUILD_DIR") ? std::getenv("DEMO_BUILD_DIR") : "build";
const fs::path outputDir = fs::path(buildDir) / "golden";
const fs::path referenceDir = "tests/golden/references";  // the tests run from the repository root

constexpr double minPeakSignalToNoise = 30;  // dB
constexpr double minStructuralSimilarity = 0.95;
constexpr double minDetailGain = 1.5;
constexpr unsigned viewerScale = 3;
constexpr double minEdgeGain = 1.0;

fs::path captureFolder(unsigned scale, const std::string& run)
{
    return outputDir / ("scale-" + std::to_string(scale) + "-capture-" + run);
}

// One capture run at one scale.
struct Job {
    unsigned scale;
    CaptureRun run;
};

// The jobs two at a time (one per core); the result is what each said when it failed.
std::vector<std::string> captureAll(const std::vector<Job>& jobs)
{
    std::vector<std::string> failures(jobs.size());
    for (std::size_t first = 0; first < jobs.size(); first += 2) {
        std::vector<std::thread> workers;
        for (std::size_t i = first; i < std::min(first + 2, jobs.size()); ++i)
            workers.emplace_back([i, &jobs, &failures] {
                const fs::path folder = captureFolder(jobs[i].scale, jobs[i].run.name);
                fs::remove_all(folder);
                const std::string log = folder.string() + ".log";
                const std::string command = buildDir + "/demo-capture " + jobs[i].run.options + " --scale " +
                                            std::to_string(jobs[i].scale) + " --frames " + folder.string() + " >" +
                                            log + " 2>&1";
                const int status = std::system(command.c_str());
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    failures[i] = "'" + command + "' failed, see " + log;
            });
        for (auto& worker : workers)
            worker.join();
    }
    return failures;
}

// Captures the jobs, then checks each moment that one of them holds.
void expectSamePicturesDrawnSharper(const std::vector<Job>& jobs, long lastFrame)
{
    fs::create_directories(outputDir);
    for (const auto& failure : captureAll(jobs))
        ASSERT_TRUE(failure.empty()) << failure;

    for (const Job& job : jobs)
        for (const Moment& moment : moments) {
            if (std::string(moment.run) != job.run.name || moment.frame > lastFrame) continue;
            const unsigned scale = job.scale;
            SCOPED_TRACE(std::string(moment.name) + " at scale " + std::to_string(scale));
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06ld.png", moment.frame);
            Picture scaled, plain;
            std::string error;
            ASSERT_TRUE(readPicture((captureFolder(scale, moment.run) / name).string(), scaled, error)) << error;
            ASSERT_TRUE(readPicture((referenceDir / (std::string(moment.name) + ".png")).string(), plain, error))
                << error;
            ASSERT_EQ(scaled.width, plain.width * scale);
            ASSERT_EQ(scaled.height, plain.height * scale);

            const Picture down = averagedDown(scaled, scale);
            const double psnr = peakSignalToNoise(down, plain);
            const double ssim = structuralSimilarity(down, plain);
            EXPECT_TRUE(psnr >= minPeakSignalToNoise || ssim >= minStructuralSimilarity)
                << "averaged down it differs from its reference: PSNR " << psnr << " dB, SSIM " << ssim;

            const double detail = laplacianVariance(scaled);
            const double enlargedDetail = laplacianVariance(enlarged(plain, scale));
            EXPECT_GE(detail, minDetailGain * enlargedDetail)
                << "no sharper than the reference enlarged: " << detail << " against " << enlargedDetail;

            if (scale != viewerScale) continue;
            const double edgeGain = steepestGradientMean(scaled) / steepestGradientMean(enlarged(plain, scale));
            std::printf("%-20s scale %u: edges %.2f times as steep as the reference enlarged, PSNR %.1f dB\n",
                        moment.name, scale, edgeGain, psnr);
            EXPECT_GE(edgeGain, minEdgeGain) << "its edges are softer than the reference enlarged";
            EXPECT_GE(psnr, minPeakSignalToNoise) << "averaged down it differs from its reference";
        }
}

}  // namespace

TEST(RenderScale, TheFirstTitlesAreTheSamePicturesDrawnSharper)
{
    // The plain run's first two titles: its frames up to 38.
    expectSamePicturesDrawnSharper({{2, {"plain", "--fps 10 --seed 1 --to 3.8"}}}, 38);
}

TEST(RenderScale, EveryMomentIsTheSamePictureDrawnSharper)
{
    std::vector<Job> jobs;
    for (unsigned scale : {2u, 3u})
        for (const CaptureRun& run : runs)
            jobs.push_back({scale, run});
    expectSamePicturesDrawnSharper(jobs, 1000000);
}
