// demo-capture's outputs; see captureOutput.h.

#include "program/captureOutput.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "demosystem/capture/pictureFiles.h"
#include "demosystem/log/log.h"
#include "platform/paths.h"

namespace demosystem {

namespace {

// Tries it, since the permission bits do not tell (root, read-only file systems, /proc).
bool folderWritable(const std::string& folder)
{
    // A path without a folder part means the current directory, which needs the "." or the probe
    // would land in the root.
    std::string probe = (folder.empty() ? std::string(".") : folder) + "/.demo-capture-XXXXXX";
    // `mkstemp` replaces the X's in place with a name not yet taken, so no existing file is
    // touched, and `probe` then holds the name to remove.
    const int fd = mkstemp(probe.data());
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

bool writePng(const std::string& path, const PictureRows& picture, std::string& error)
{
    // An empty result is how the encoder's failure shows here; it gives no reason, so the message
    // is made from the path.
    const std::vector<std::uint8_t> png = encodePng(picture, pngFastCompression);
    if (png.empty()) {
        error = "cannot make the picture " + path;
        return false;
    }
    return writeWholeFile(path, png, error);
}

}  // namespace

// Chooses the output and remembers it in the members that `write` and `finish` go by. With neither
// a folder nor a picture asked for it takes the video, relying on `parseCaptureOptions` to have
// required one of the three.
bool CaptureOutput::prepare(const CaptureOptions& options, const Production& production, double firstSeconds,
                            const std::string& tool, std::string& error)
{
    if (!options.framesFolder.empty()) {
        framesFolder = options.framesFolder;
        std::error_code made;
        // Makes one level only: the parent must exist. A folder already there is no error, and its
        // files stay.
        std::filesystem::create_directory(framesFolder, made);
        if (made) {
            error = "cannot create the folder " + framesFolder + ": " + made.message();
            return false;
        }
        if (!folderWritable(framesFolder)) {
            error = "cannot write into the folder " + framesFolder;
            return false;
        }
        return true;
    }
    if (!options.at.empty()) {
        picturePath = options.at[1];
        if (!folderWritable(platform::folderOf(picturePath))) {
            error = "cannot write into the folder of " + picturePath;
            return false;
        }
        return true;
    }
    toVideo = true;
    if (!VideoEncoder::ffmpegAvailable()) {
        error = ffmpegMissing;
        return false;
    }
    if (!folderWritable(platform::folderOf(options.videoPath))) {
        error = "cannot write into the folder of " + options.videoPath;
        return false;
    }
    const char* soundtrackPath = production.soundtrackPath;
    const bool haveSoundtrack = soundtrackPath && access(soundtrackPath, R_OK) == 0;
    if (soundtrackPath && !haveSoundtrack)
        logUntagged(LogStream::Error, tool.c_str(), "%s: no %s, the video will be silent", tool.c_str(),
                    soundtrackPath);
    // Sized once for all frames: `write` fills it by the width and height it is given, so these
    // must be the picture's size passed here. At 640x480 that is 921600 bytes.
    videoFrame.resize(std::size_t(options.pictureWidth()) * options.pictureHeight() * 3);
    return video.start(options.videoPath, options.pictureWidth(), options.pictureHeight(), options.framesPerSecond,
                       haveSoundtrack ? soundtrackPath : "", firstSeconds, error);
}

bool CaptureOutput::write(long frame, const std::uint8_t* pixels, unsigned width, unsigned height, std::string& error)
{
    const PictureRows picture{pixels, width, height, 3, true};
    // The frame number plays no part here: a second call would write the same file again, which is
    // why --at gives a stretch of one frame.
    if (!picturePath.empty()) return writePng(picturePath, picture, error);
    if (!framesFolder.empty()) {
        char name[32];
        // Frame 42 becomes "/frame-000042.png". Six digits are the least, not the most: larger
        // numbers get longer names, which the buffer still holds.
        std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
        return writePng(framesFolder + name, picture, error);
    }
    const std::size_t rowBytes = std::size_t(width) * 3;
    // Turns the picture over, from OpenGL's bottom row first to top row first: with 480 rows, row
    // 0 is copied from row 479.
    for (unsigned row = 0; row < height; ++row)
        std::copy_n(&pixels[(height - 1 - row) * rowBytes], rowBytes, &videoFrame[row * rowBytes]);
    return video.addFrame(videoFrame.data(), error);
}

bool CaptureOutput::finish(std::string& error) { return !toVideo || video.finish(error); }

}  // namespace demosystem
