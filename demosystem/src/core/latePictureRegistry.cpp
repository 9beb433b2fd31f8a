// The living LatePictures; see latePictureRegistry.h.

#include "core/latePictureRegistry.h"

#include <algorithm>
#include <vector>

#include "demosystem/core/latePictures.h"

namespace demosystem::latePictureRegistry {

namespace {

std::vector<LatePictures*>& living()
{
    // Built on the first call, so a LatePictures with static storage can register whatever the
    // order of initialisation between files.
    static std::vector<LatePictures*> all;
    return all;
}

}  // namespace

void add(LatePictures* late) { living().push_back(late); }

void remove(LatePictures* late)
{
    auto& all = living();
    // The pointer must be registered: erasing end() is undefined. The constructor adds it, the
    // destructor removes it.
    all.erase(std::find(all.begin(), all.end(), late));
}

void textureReloaded(GLuint texture)
{
    for (LatePictures* late : living())
        late->replaced(texture);
}

}  // namespace demosystem::latePictureRegistry
