// A shader's source from its files, and the driver's messages placed in them; see shaderSource.h.

#include "gl/shaderSource.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace demosystem::gl {
namespace {

// Joins a shader file and its includes into one text, and turns the driver's messages about that
// text back into places in the files. `assembleShader` writes the version line and lets `Assembly`
// append the files depth first, noting an origin for each line it adds. `placeMessages` later
// looks up a reported line there, so `text` and `origins` must grow together: the origin of line n
// is entry n - 1.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool readText(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

// The file named by an include line (`#include "name"`, spaces allowed around the `#`), or
// nothing for any other line; `malformed` when it starts like one and names no file.
bool includeOf(const std::string& line, std::string& name, bool& malformed)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return false;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
    const std::size_t open = line.find('"', at + 7),
                      close = open == std::string::npos ? open : line.find('"', open + 1);
    // An include without a closed pair of quotes, such as one in angle brackets, or with an empty
    // name counts as malformed but is still an include line, so it is reported and not passed to
    // the compiler.
    malformed = close == std::string::npos || close == open + 1;
    if (!malformed) name = line.substr(open + 1, close - open - 1);
    return true;
}

bool isVersionLine(const std::string& line)
{
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return false;
    const std::size_t word = line.find_first_not_of(" \t", at + 1);
    return word != std::string::npos && line.compare(word, 7, "version") == 0;
}

// Appends one file at a time to `source`, calling itself for includes. The first failure ends the
// whole assembly, which is why the early returns need not take their file off `inside`.
struct Assembly {
    ShaderSource& source;
    std::vector<std::string> inside;  // the files being read, outermost first

    bool fail(const std::string& file, int line, const std::string& what)
    {
        // `reloadChangedPrograms` cuts the error at its second colon to show the place alone, so
        // the file and line have to come first in this form.
        source.error = file + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool add(const std::string& path, const std::string& from, int fromLine)
    {
        // Only files still being read are refused; one included twice in turn is added twice.
        // Paths are compared as spelled, so a loop that respells its path each time is ended by
        // the depth limit below.
        if (std::find(inside.begin(), inside.end(), path) != inside.end())
            return fail(from, fromLine, "includes " + path + ", which includes it");
        if (int(inside.size()) > maxIncludeDepth)
            return fail(from, fromLine, "includes more than " + std::to_string(maxIncludeDepth) + " files deep");
        std::string text;
        if (!readText(path, text))
            return from.empty() ? fail(path, 0, "cannot be read") : fail(from, fromLine, "cannot read " + path);
        const int number = int(source.files.size());
        source.files.push_back(path);
        inside.push_back(path);
        std::istringstream lines(text);
        std::string line;
        for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
            // The file was read as binary, so Windows line endings still carry their carriage
            // return.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string name;
            bool malformed = false;
            if (isVersionLine(line)) return fail(path, lineNumber, "has a #version line; the framework writes it");
            if (!includeOf(line, name, malformed)) {
                source.text += line + "\n";
                source.origins.push_back({number, lineNumber});
                continue;
            }
            if (malformed) return fail(path, lineNumber, "#include names no file (#include \"file\")");
            // An include is looked up from the folder of the file that names it, not from that of
            // the outermost file.
            if (!add(folderOf(path) + name, path, lineNumber)) return false;
        }
        inside.pop_back();
        return true;
    }
};

// Reads a number at `at`, moving past it.
bool readNumber(const std::string& text, std::size_t& at, int& number)
{
    // Stops after nine digits, so the value fits an `int`. Digits left over then stand where a
    // separator is expected, and the caller keeps the message as it was.
    const std::size_t start = at;
    number = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9)
        number = number * 10 + (text[at++] - '0');
    return at > start;
}

}  // namespace

const char* versionLine(bool es)
{
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

ShaderSource assembleShader(const std::string& path, bool es)
{
    ShaderSource source;
    source.text = versionLine(es);
    // One entry without a file for each line the framework writes: one on desktop, three for ES.
    // Without them every place would be off by that many lines.
    source.origins.assign(std::size_t(std::count(source.text.begin(), source.text.end(), '\n')), {-1, 0});
    Assembly assembly{source, {}};
    // The partial text is dropped, but `files` stays, so that `Program::compile` can still watch
    // what was read.
    if (!assembly.add(path, "", 0)) source.text.clear();
    return source;
}

std::vector<std::string> placeMessages(const std::string& log, const ShaderSource& source)
{
    std::vector<std::string> placed;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty()) continue;
        std::size_t at = 0;
        std::string kind;  // "error: " where the place follows it
        for (const char* prefix : {"ERROR: ", "WARNING: "})
            if (line.rfind(prefix, 0) == 0) {
                at = std::char_traits<char>::length(prefix);
                for (std::size_t i = 0; i < at; ++i)
                    kind += char(std::tolower(static_cast<unsigned char>(prefix[i])));
            }
        int file = 0, lineNumber = 0;
        std::size_t after = at;
        // Takes the places "0:4" and "0(4)"; the second form must also close its parenthesis.
        bool read = readNumber(line, after, file) && after < line.size() && (line[after] == ':' || line[after] == '(');
        if (read) {
            const bool parenthesised = line[after] == '(';
            ++after;
            read = readNumber(line, after, lineNumber) &&
                   (!parenthesised || (after < line.size() && line[after++] == ')'));
        }
        // The string number is the text's own (0); the line is one of the whole text.
        if (!read || file != 0 || lineNumber < 1 || lineNumber > int(source.origins.size()) ||
            source.origins[std::size_t(lineNumber) - 1].file < 0) {
            // Summaries, unknown forms and messages about the framework's own lines are kept as
            // they came, so nothing the driver said is lost.
            placed.push_back(line);
            continue;
        }
        const ShaderSource::Origin origin = source.origins[std::size_t(lineNumber) - 1];
        // Past the rest of the place: a column "(5)", then the colon and spaces before the message.
        if (after < line.size() && line[after] == '(') after = std::min(line.find(')', after) + 1, line.size());
        while (after < line.size() && (line[after] == ':' || line[after] == ' '))
            ++after;
        placed.push_back(source.files[std::size_t(origin.file)] + ":" + std::to_string(origin.line) + ": " + kind +
                         line.substr(after));
    }
    return placed;
}

}  // namespace demosystem::gl
