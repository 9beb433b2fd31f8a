#pragma once
// The developer mode's picture reload: the folders of the production's pictures (data/ and
// data/text/) are watched with inotify, and a picture that changes on disk is loaded again into
// its own texture with the loader's usual console lines. One that cannot be read (saved half,
// damaged, removed) leaves the texture as it was and says so in one console line.

#include <string>

class PictureWatcher {
public:
    PictureWatcher() = default;
    ~PictureWatcher();
    PictureWatcher(const PictureWatcher&) = delete;
    PictureWatcher& operator=(const PictureWatcher&) = delete;

    // Starts watching the folders; false, with a console line, when the system refuses.
    bool start();

    // Loads again each picture of the production that changed since the last call, once however
    // many times it changed; never waits. Needs the current OpenGL context. Returns how many
    // pictures it loaded (whether or not they could be read).
    int reloadChanged();

private:
    int descriptor = -1;
    int folderWatches[2] = {-1, -1};  // one per folder of pictureFolders
};
