// Material values from MTL text; see mtlReader.h.

#include "object3d/mtlReader.h"

#include "demosystem/object3d/objReader.h"
#include "object3d/objText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace demosystem::objReader {

namespace {

std::uint8_t colourByte(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// d = 1 is opaque (alpha 0); anything less is translucent with an alpha of at least 1.
std::uint8_t alphaFromDissolve(float dissolve)
{
    if (dissolve >= 1.0f) return 0;
    long alpha = std::lround(std::max(dissolve, 0.0f) * 255.0f);
    return static_cast<std::uint8_t>(std::max(alpha, 1L));
}

// "Ka r [g b]" or "Kd r [g b]": one value is a grey. The spectral and CIEXYZ forms keep the
// colour as it was.
bool parseColour(const LineTokens& lines, std::uint8_t (&colour)[3], const Place& place)
{
    const auto& tokens = lines.tokens;
    if (tokens.size() >= 2 && (tokens[1] == "spectral" || tokens[1] == "xyz")) return true;
    if (tokens.size() != 2 && tokens.size() != 4) {
        refuse(place, "expected 1 or 3 colour values");
        return false;
    }
    float rgb[3];
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (!parseFloat(tokens[i], rgb[i - 1])) {
            refuse(place, "bad number", tokens[i]);
            return false;
        }
    }
    if (tokens.size() == 2) rgb[1] = rgb[2] = rgb[0];
    for (int i = 0; i < 3; ++i)
        colour[i] = colourByte(rgb[i]);
    return true;
}

}  // namespace

Material defaultMaterial()
{
    Material material{};
    std::fill(std::begin(material.ambient), std::end(material.ambient), defaultAmbient);
    std::fill(std::begin(material.diffuse), std::end(material.diffuse), defaultDiffuse);
    return material;
}

bool readMaterialLibrary(const std::string& path, const std::string& text, MaterialLibrary& library)
{
    LineTokens lines(path, text);
    Material* current = nullptr;
    while (lines.next()) {
        const auto& tokens = lines.tokens;
        const Place place = lines.place();
        const std::string_view keyword = tokens[0];
        if (keyword == "newmtl") {
            current = &(library[std::string(lines.restAfterKeyword())] = defaultMaterial());
            continue;
        }
        // Settings before the first material have nothing to apply to.
        if (!current) continue;
        if (keyword == "Ka" || keyword == "Kd") {
            if (!parseColour(lines, keyword == "Ka" ? current->ambient : current->diffuse, place)) return false;
        } else if (keyword == "d" || keyword == "Tr") {
            std::size_t at = 1;
            if (keyword == "d" && at < tokens.size() && tokens[at] == "-halo") ++at;
            float value;
            if (at + 1 != tokens.size()) {
                refuse(place, "expected one value after", keyword);
                return false;
            }
            if (!parseFloat(tokens[at], value)) {
                refuse(place, "bad number", tokens[at]);
                return false;
            }
            current->alpha = alphaFromDissolve(keyword == "d" ? value : 1.0f - value);
        }
    }
    return !lines.refused;
}

}  // namespace demosystem::objReader
