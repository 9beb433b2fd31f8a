// Files, lines, tokens and numbers of OBJ and MTL text; see objText.h.

#include "object3d/objText.h"

#include "demosystem/log/log.h"
#include "demosystem/object3d/objReader.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __cpp_lib_to_chars
#include <clocale>
#include <cstdlib>
#include <string>
#endif

namespace demosystem {

#ifdef _WIN32
constexpr int readOnlyFlags = O_RDONLY | O_BINARY;  // Windows has no FIFOs, and reads text mode otherwise
#else
constexpr int readOnlyFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

namespace objReader {

namespace {

// Tokens are shown only in part: a hostile file may hold anything in them.
constexpr int shownTokenChars = 40;

// "f" and the corners of maxTriangles triangles.
constexpr std::size_t maxTokens = maxTriangles + 3;

}  // namespace

ReadResult readFile(const std::string& path, std::string& text)
{
    const int file = open(path.c_str(), readOnlyFlags);
    if (file < 0) return ReadResult::cannotOpen;
    struct stat status;
    ReadResult result = ReadResult::ok;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        result = ReadResult::cannotOpen;
    } else if (static_cast<std::uint64_t>(status.st_size) > maxFileBytes) {
        result = ReadResult::tooLarge;
    } else {
        text.clear();
        char chunk[65536];
        ssize_t got;
        while ((got = read(file, chunk, sizeof chunk)) != 0) {
            if (got < 0) {
                if (errno == EINTR) continue;
                result = ReadResult::cannotOpen;
                break;
            }
            // The file may have grown since it was measured.
            if (text.size() + static_cast<std::size_t>(got) > maxFileBytes) {
                result = ReadResult::tooLarge;
                break;
            }
            text.append(chunk, static_cast<std::size_t>(got));
        }
    }
    close(file);
    return result;
}

void refuse(const Place& place, const char* what, std::string_view token)
{
    if (token.empty())
        logLine("obj", "%s:%zu: %s, not loaded", place.path.c_str(), place.line, what);
    else
        logLine("obj", "%s:%zu: %s \"%.*s\", not loaded", place.path.c_str(), place.line, what,
                static_cast<int>(std::min<std::size_t>(token.size(), shownTokenChars)), token.data());
}

bool LineTokens::next()
{
    while (!done) {
        readLine();
        if (tooManyTokens) {
            refuse(place(), "too many values on one line");
            refused = true;
            return false;
        }
        if (!tokens.empty()) return true;
    }
    return false;
}

std::string_view LineTokens::restAfterKeyword() const
{
    if (tokens.size() < 2) return {};
    const char* first = tokens[1].data();
    const char* last = tokens.back().data() + tokens.back().size();
    return std::string_view(first, static_cast<std::size_t>(last - first));
}

void LineTokens::readLine()
{
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos) {
        done = true;
    } else {
        rest.remove_prefix(end + 1);
    }
    ++lineNumber;
    tokens.clear();
    tooManyTokens = false;
    std::size_t at = 0;
    while (at < line.size()) {
        if (isSpace(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '#') break;
        if (tokens.size() == maxTokens) {
            tooManyTokens = true;
            break;
        }
        std::size_t start = at;
        while (at < line.size() && !isSpace(line[at]))
            ++at;
        tokens.push_back(line.substr(start, at - start));
    }
}

// Read as a double so that values too small for a float become 0 rather than a refusal.
bool parseFloat(std::string_view token, float& value)
{
    if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
    double read = 0;
#ifdef __cpp_lib_to_chars
    const char* end = token.data() + token.size();
    auto [stop, error] = std::from_chars(token.data(), end, read);
    if (error != std::errc() || stop != end || !(std::fabs(read) <= FLT_MAX)) return false;
#else
    // The C++ library of the old-glibc release build (GCC 10) reads no floating point with
    // from_chars: strtod in the C locale, refusing what from_chars refuses (spaces, hexadecimal).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string text(token);
    if (text.find_first_of(" \t\n\v\f\rxX") != std::string::npos) return false;
    const locale_t previous = uselocale(cLocale);
    char* stop = nullptr;
    errno = 0;
    read = std::strtod(text.c_str(), &stop);
    const bool outOfRange = errno == ERANGE;
    uselocale(previous);
    if (outOfRange || stop != text.c_str() + text.size() || !(std::fabs(read) <= FLT_MAX)) return false;
#endif
    value = static_cast<float>(read);
    return true;
}

bool parseInteger(std::string_view token, long long& value)
{
    if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
    const char* end = token.data() + token.size();
    auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && stop == end;
}

}  // namespace objReader

}  // namespace demosystem
