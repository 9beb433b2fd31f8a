#pragma once
// The display settings of the one demo system: filled with defaults by its constructor and
// changed afterwards only by the setup dialog.

#include <cstdint>

namespace demosystem {

struct DisplaySettings {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t colourBits;  // of the colour buffer: 32 or 16
    std::uint32_t depthBits;   // of the depth buffer: 16, 24 or 32
    std::int32_t fullscreen;
    std::int32_t sound;  // the setup dialog's Sound box; nothing else reads it
    float fieldOfView;   // vertical, in degrees
    float nearPlane;
    float farPlane;
};

extern DisplaySettings displaySettings;

}  // namespace demosystem
