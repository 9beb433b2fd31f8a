#pragma once
// OBJ and MTL text for the 3D object tests, written by the tests themselves into a temporary
// folder, and a way to load it into an object while keeping the reader's console lines.

#include "demosystem/object3d/object3d.h"

#include <string>

#include "tests/support/tempFolder.h"

struct LoadResult {
    bool loaded;
    std::string console;  // what the reader wrote to standard output
};

// Loads the file at path into the object, capturing the console lines.
LoadResult loadCapturing(demosystem::Object3D& object, const std::string& path);
