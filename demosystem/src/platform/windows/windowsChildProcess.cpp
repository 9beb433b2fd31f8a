// The child process on Windows (childProcess.h): CreateProcess with one command line, quoted so
// that the child's runtime splits it back into exactly the arguments given, and an anonymous pipe
// as its standard input. Only the pipe's reading end is inherited.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "demosystem/platform/childProcess.h"

namespace demosystem::platform {
namespace {

// One argument as the C runtime reads it back: in quotes when it holds a space, a tab or a quote,
// a quote escaped with a backslash, and the backslashes before a quote (or the closing one) doubled.
std::string quoted(const std::string& argument)
{
    // An empty argument needs its quotes too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes three and the quote, read back as one of each;
        // before another character it stays single.
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, '\\');
    return text + "\"";
}

// The system's text without its final full stop and line break, or the bare number when it has
// none.
std::string systemMessage(DWORD error)
{
    char text[256] = "";
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                        sizeof text, nullptr))
        return "error " + std::to_string(error);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

}  // namespace

// A non-null process means a child not yet finished or stopped. Both closers null their handle, so
// repeating them is harmless.
struct ChildProcess::System {
    HANDLE process = nullptr;
    HANDLE input = nullptr;  // the pipe's writing end, or null

    void closeInput()
    {
        if (input) CloseHandle(input);
        input = nullptr;
    }

    void forget()
    {
        if (process) CloseHandle(process);
        process = nullptr;
    }
};

// Looks for the name with .exe added in each PATH folder, without running anything. Empty entries
// are skipped, as they would point at the drive's root.
bool ChildProcess::onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    const std::string name = std::string(program) + ".exe";
    for (std::string folder; std::getline(folders, folder, ';');)
        if (!folder.empty() && GetFileAttributesA((folder + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
    return false;
}

ChildProcess::ChildProcess() : system(std::make_unique<System>()) {}

ChildProcess::~ChildProcess() { stop(); }

// An earlier child must be finished or stopped first, since the new handles replace the old. The
// program is the first argument, which CreateProcess searches for itself.
bool ChildProcess::start(const std::vector<std::string>& arguments, bool pipeInput, std::string& why)
{
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // CreatePipe makes both ends inheritable here. A child that inherited the writing end would
    // hold its own input open and never read its end.
    if (pipeInput &&
        (!CreatePipe(&readEnd, &writeEnd, &inherited, 0) || !SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0))) {
        why = systemMessage(GetLastError());
        if (readEnd) CloseHandle(readEnd), CloseHandle(writeEnd);
        return false;
    }
    std::string commandLine;
    for (const std::string& argument : arguments)
        commandLine += (commandLine.empty() ? "" : " ") + quoted(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = pipeInput ? readEnd : GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    const BOOL created =
        CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
    // Saved at once, because closing the handles below may change the last error.
    const DWORD error = GetLastError();
    // The child has its own copy. With ours closed, a write fails once the child is gone instead
    // of filling a pipe nobody reads.
    if (readEnd) CloseHandle(readEnd);
    if (!created) {
        if (writeEnd) CloseHandle(writeEnd);
        why = systemMessage(error);
        return false;
    }
    CloseHandle(started.hThread);
    system->process = started.hProcess;
    system->input = writeEnd;
    return true;
}

// Blocks while the pipe is full. Pieces are at most 1 MiB, so 2.5 MiB goes as 1, 1 and 0.5, and a
// short write resumes where it stopped.
bool ChildProcess::write(const void* bytes, std::size_t count)
{
    std::size_t written = 0;
    while (written < count) {
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(count - written, 1 << 20));
        if (!WriteFile(system->input, static_cast<const char*>(bytes) + written, chunk, &n, nullptr) || n == 0)
            return false;
        written += n;
    }
    return true;
}

// The input is closed before the wait: a child that reads to the end of its input would otherwise
// never exit. True only for exit code 0; false without a child.
bool ChildProcess::finish()
{
    system->closeInput();
    if (!system->process) return false;
    DWORD code = 1;
    const bool ended =
        WaitForSingleObject(system->process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(system->process, &code);
    system->forget();
    return ended && code == 0;
}

// Waits after the kill, as termination completes asynchronously. Does nothing after finish, so the
// destructor can always call it.
void ChildProcess::stop()
{
    system->closeInput();
    if (system->process) {
        TerminateProcess(system->process, 1);
        WaitForSingleObject(system->process, INFINITE);
    }
    system->forget();
}

// Stays true after the child exits by itself, until finish or stop drops the handle.
bool ChildProcess::running() const { return system->process != nullptr; }

}  // namespace demosystem::platform
