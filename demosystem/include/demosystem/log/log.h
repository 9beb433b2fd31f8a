#pragma once
// The one way the framework and its productions write console lines. A line has a source tag
// ("imlo", "png", "dev", a program's name) and its text, and goes to one of the two streams the
// console has; the sink decides what becomes of it. The default sink writes each line to its
// stream exactly as printf would have, so what a viewer reads does not depend on who wrote it.
// Tests and tools put a sink of their own in its place (LogRecorder below, demo-capture's split
// of the production's lines from its own progress).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace demosystem {

// Standard output carries what the production and its framework say while they run; standard
// error carries failures of the system beneath and the tools' own messages.
enum class LogStream { Out, Error };

struct LogLine {
    LogStream stream;
    std::string_view tag;   // the source, without its brackets; may be empty
    std::string_view text;  // the whole line as printed, without its newline
};

using LogSink = std::function<void(const LogLine& line)>;

// Puts `sink` in the default sink's place; an empty sink brings the default back.
void setLogSink(LogSink sink);
// Hands one finished line to the sink.
void writeLogLine(LogStream stream, std::string_view tag, std::string_view text);

// "(tag) " and the formatted text, as one line on standard output or standard error.
void logLine(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The formatted text alone, with no "(tag) " in front (a tool's "name: message" lines, the
// message boxes' "caption: text" without a display); `tag` still names the source.
void logUntagged(LogStream stream, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Records every line while it lives, instead of writing them; for tests. Not thread-safe with
// the sink it replaces: make it before the lines it waits for are written.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // The recorded lines of a stream, each followed by a newline, as the console would show them.
    std::string text(LogStream stream = LogStream::Out) const;
    const std::vector<std::pair<LogStream, std::string>>& lines() const { return recorded; }

private:
    std::vector<std::pair<LogStream, std::string>> recorded;
};

}  // namespace demosystem
