#pragma once
// The MTL reader: the materials of a material library by name, with the ambient and diffuse
// colours and the dissolve that the renderer uses; everything else in the file is passed over.
// Internal to the 3D object module.

#include "demosystem/object3d/object3d.h"

#include <string>
#include <unordered_map>

namespace demosystem::objReader {

using MaterialLibrary = std::unordered_map<std::string, Material>;

// The material for faces without one, and for a missing library or an unknown name.
Material defaultMaterial();

// Reads one MTL file's text into the library (a later material of the same name replaces an
// earlier one). False, after a console line naming the file and line, when the file is damaged.
bool readMaterialLibrary(const std::string& path, const std::string& text, MaterialLibrary& library);

}  // namespace demosystem::objReader
