#pragma once
// The developer mode's picture reload: the folders of the production's pictures (for KELVADOR
// data/ and data/text/, and above render scale 1 those of the larger pictures too) are watched,
// each system its own way (pictureWatch*.cpp), and a picture whose file changes on disk is loaded
// again into its own texture, from the file the render scale chooses (productionPictures.h), with
// the loader's usual console lines. One that cannot be read (saved half, damaged, removed) leaves
// the texture as it was and says so in one console line.

#include <memory>
#include <set>

namespace demosystem {

struct PictureFile;
struct Production;

class PictureWatcher {
public:
    PictureWatcher();
    ~PictureWatcher();
    PictureWatcher(const PictureWatcher&) = delete;
    PictureWatcher& operator=(const PictureWatcher&) = delete;

    // Starts watching the folders of the production's pictures; false, with a console line, when
    // the system refuses.
    bool start(const Production& production);

    // Loads again each picture of the production that changed since the last call, once however
    // many times it changed; never waits. Needs the current OpenGL context. Returns how many
    // pictures it loaded (whether or not they could be read).
    int reloadChanged();

private:
    struct Watch;  // the system's own
    std::unique_ptr<Watch> watch;
    const Production* production = nullptr;
    // The pictures of the production that changed on disk since the last call; never waits.
    std::set<const PictureFile*> changedPictures();
};

}  // namespace demosystem
