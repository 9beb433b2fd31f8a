#pragma once
// The OpenGL a production draws with, named in its record (Production::openGL). The default is
// the compatibility context that OpenGL 1.1 productions draw with, as KELVADOR does; a production
// with shaders asks for a core profile with `coreProfile` (demosystem/gl/gl.h), which also has
// the framework load the OpenGL functions before the start-up. Plain data, so that the record
// needs no OpenGL header for it.

#include <cstddef>

namespace demosystem::gl {

enum class Profile { Compatibility, Core };

struct ContextRequest {
    Profile profile = Profile::Compatibility;
    int majorVersion = 0;  // 0: whatever the driver gives
    int minorVersion = 0;
    // In --dev, a debug context whose messages become console lines; elsewhere a plain one.
    bool debug = false;
    // Runs once the context is current, before the start-up: loads the OpenGL functions and sets
    // up what the request asks for. False ends the demo with an error box. Null: nothing to load.
    bool (*prepare)(const ContextRequest& request) = nullptr;
    // In --dev, before every frame: compiles again the shader programs whose files were saved
    // and returns how many; `problem` gets the overlay's line while one fails, else "".
    int (*reloadShaders)(char* problem, std::size_t size) = nullptr;
};

}  // namespace demosystem::gl
