#pragma once
// What the OBJ and MTL readers share: reading a whole file (regular files only, up to the size
// limit), splitting its text into lines of tokens, numbers, and the "(obj)" refusal line.
// Internal to the 3D object module.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace demosystem::objReader {

enum class ReadResult { ok, cannotOpen, tooLarge };

// Reads the file into text. Only regular files: a library named /dev/stdin or a FIFO would wait
// for ever, a device could stream without end.
ReadResult readFile(const std::string& path, std::string& text);

// The characters that separate tokens.
inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Where a line came from, for the console lines.
struct Place {
    const std::string& path;
    std::size_t line;
};

// Writes "(obj) PATH:LINE: WHAT[ "TOKEN"], not loaded", the token shortened.
void refuse(const Place& place, const char* what, std::string_view token = {});

// Splits the text into lines (any '\r' before the '\n' dropped) and each line into tokens;
// a '#' at the start of a token comments out the rest of the line. next() skips lines without
// tokens and stops, refusing the file, at a line of more tokens than the largest face allowed.
class LineTokens {
public:
    LineTokens(const std::string& path, std::string_view text) : path(path), rest(text) {}

    bool next();
    Place place() const { return {path, lineNumber}; }

    // The tokens after the keyword joined as the line has them: names may hold spaces.
    std::string_view restAfterKeyword() const;

    std::vector<std::string_view> tokens;
    std::size_t lineNumber = 0;
    bool refused = false;

private:
    void readLine();

    const std::string& path;
    std::string_view rest;
    bool done = false;
    bool tooManyTokens = false;
};

// A finite number that fits a float, the whole token; a leading '+' is accepted, as some
// exporters write one.
bool parseFloat(std::string_view token, float& value);

// A whole token of digits with an optional sign.
bool parseInteger(std::string_view token, long long& value);

}  // namespace demosystem::objReader
