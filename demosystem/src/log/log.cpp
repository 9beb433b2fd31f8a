// The console's one sink, and the formatting that turns a call into a line. Lines from other
// threads (the larger pictures' decoder) are serialised here, so a sink sees whole lines only.

#include "demosystem/log/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace demosystem {

namespace {

// Printf-style calls become text in writeFormatted, which passes it to writeLogLine for delivery
// to the installed sink or, with none set, to stdout or stderr. Formatting happens before the
// mutex is taken, so only delivery and sink changes wait on each other. LogRecorder uses the same
// route by installing itself as the sink.
std::mutex sinkMutex;
LogSink sink;

void writeDefault(const LogLine& line)
{
    std::FILE* stream = line.stream == LogStream::Out ? stdout : stderr;
    std::fwrite(line.text.data(), 1, line.text.size(), stream);
    std::fputc('\n', stream);
}

void writeFormatted(LogStream stream, const char* tag, bool tagged, const char* format, std::va_list arguments)
{
    char buffer[1024];
    const int prefix = tagged ? std::snprintf(buffer, sizeof buffer, "(%s) ", tag) : 0;
    std::va_list copy;
    // The first vsnprintf uses up arguments, so a second pass needs its own copy.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(buffer + prefix, sizeof buffer - prefix, format, arguments);
    // The returned length leaves out the terminator: after "(obj) ", 6 characters, a message of
    // 1017 fits and one of 1018 is formatted again. A negative length, a formatting error, writes
    // nothing.
    if (length >= 0 && static_cast<std::size_t>(prefix + length) < sizeof buffer) {
        writeLogLine(stream, tag, std::string_view(buffer, prefix + length));
    } else if (length >= 0) {
        // A long line (a path of the viewer's, a driver's message): formatted again at its length.
        std::string text(buffer, prefix);
        // One extra character for vsnprintf's terminator, trimmed off again below.
        text.resize(prefix + length + 1);
        std::vsnprintf(text.data() + prefix, length + 1, format, copy);
        text.resize(prefix + length);
        writeLogLine(stream, tag, text);
    }
    va_end(copy);
}

}  // namespace

void setLogSink(LogSink newSink)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    sink = std::move(newSink);
}

void writeLogLine(LogStream stream, std::string_view tag, std::string_view text)
{
    // Held while the sink runs, so a sink must not log or call setLogSink itself.
    std::lock_guard<std::mutex> lock(sinkMutex);
    LogLine line{stream, tag, text};
    if (sink)
        sink(line);
    else
        writeDefault(line);
}

void logLine(const char* tag, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    writeFormatted(LogStream::Out, tag, true, format, arguments);
    va_end(arguments);
}

void logError(const char* tag, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    writeFormatted(LogStream::Error, tag, true, format, arguments);
    va_end(arguments);
}

void logUntagged(LogStream stream, const char* tag, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    writeFormatted(stream, tag, false, format, arguments);
    va_end(arguments);
}

LogRecorder::LogRecorder()
{
    // The line's text is a view, hence the copy. The sink keeps this, so the recorder must stay in
    // place while installed.
    setLogSink([this](const LogLine& line) { recorded.emplace_back(line.stream, std::string(line.text)); });
}

// Brings back the default output, not a sink set earlier.
LogRecorder::~LogRecorder() { setLogSink({}); }

std::string LogRecorder::text(LogStream stream) const
{
    std::string all;
    for (const auto& [lineStream, line] : recorded)
        if (lineStream == stream) all += line + '\n';
    return all;
}

}  // namespace demosystem
