// The console's sink: what a line becomes on its way to the console, and that a recorder sees
// each line whole, with its stream and tag, in place of the console.

#include <string>

#include <gtest/gtest.h>

#include "demosystem/log/log.h"

using namespace demosystem;

TEST(Log, LinesReachTheSinkWholeWithTheirStreamAndTag) {
    std::vector<std::tuple<LogStream, std::string, std::string>> seen;
    setLogSink([&](const LogLine& line) { seen.emplace_back(line.stream, line.tag, line.text); });
    logLine("imlo", "loading file: %s into texture %d", "data/a.jpg", 3);
    logError("platform", "cannot open the display: %s", "no display");
    logUntagged(LogStream::Error, "demo-capture", "%s: %s", "demo-capture", "bad --at");
    setLogSink({});

    using Seen = std::tuple<LogStream, std::string, std::string>;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Seen(LogStream::Out, "imlo", "(imlo) loading file: data/a.jpg into texture 3"));
    EXPECT_EQ(seen[1], Seen(LogStream::Error, "platform", "(platform) cannot open the display: no display"));
    EXPECT_EQ(seen[2], Seen(LogStream::Error, "demo-capture", "demo-capture: bad --at"));
}

// A viewer's path can be longer than any buffer a line is first formatted into.
TEST(Log, ALongLineIsNotCut) {
    const std::string path = "data/" + std::string(5000, 'x') + ".png";
    LogRecorder recorder;
    logLine("imlo", "sorry, couldnt open %s!", path.c_str());
    EXPECT_EQ(recorder.text(), "(imlo) sorry, couldnt open " + path + "!\n");
    EXPECT_EQ(recorder.text(LogStream::Error), "");
}
