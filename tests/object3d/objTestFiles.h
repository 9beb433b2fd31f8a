#pragma once
// OBJ and MTL text for the 3D object tests, written by the tests themselves into a temporary
// folder, and a way to load it into an object while keeping the reader's console lines.

#include "object3d/object3d.h"

#include <string>

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Writes the text to a file of that name in the folder and returns its path.
    std::string write(const std::string& name, const std::string& text) const;
    const std::string& path() const { return folder; }

private:
    std::string folder;
};

struct LoadResult {
    bool loaded;
    std::string console;  // what the reader wrote to standard output
};

// Loads the file at path into the object, capturing the console lines.
LoadResult loadCapturing(Object3D& object, const std::string& path);
