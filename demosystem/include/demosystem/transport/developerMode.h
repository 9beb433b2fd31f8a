#pragma once
// `demo --dev`, the developer mode for demo makers: a production played on the transport
// (transport.h) with keys to pause, step, seek and loop, the music following, an overlay in the
// window's corner, and the pictures of data/ loaded again when they change on disk. Off unless
// the entry point switches it on; without it nothing here runs.
//
// Keys, taken before the window procedure (every other key reaches it as before):
//   P pause / resume          . one frame on (1/60 s) while paused
//   Left / Right  1 s back / on (with Shift 5 s)          Home  back to 0 s
//   [ / ]  loop from / to the frame on show                \  no loop
//
// A production that reads sync tracks (demosystem/sync/tracks.h) has them linked to the sync
// editor at `editor` (demosystem/sync/editorLink.h): its keys, its row and its pause reach the
// transport, and the transport's row reaches the editor. An empty host: no editor, no link.

#include <cstdint>
#include <string>

namespace demosystem {

class DemoSystem;
struct Production;

struct EditorAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 1338;
};

// Wraps the demo system's two callbacks, which run `production`, and takes its transport keys;
// call before `run`.
void enableDeveloperMode(DemoSystem& system, const Production& production, const EditorAddress& editor = {});

}  // namespace demosystem
