#pragma once
// The golden moments: the captures of demo-capture that hold them, and the frame of each. The
// golden-frame test compares them with their references, the render-scale test draws them larger.
//
// The captures run at 10 frames per second, so frame n shows the production at n / 10 seconds
// and a title lasts 19 frames: title k (from 0) is first drawn in frame 19k + 1, opaque until its
// 11th frame, about half faded in its 14th, and gone in its 19th. The ninth title ends in frame
// 171, where the flyby already runs as the third layer; frame 300 is the last before the end.

// One run of demo-capture writes every frame of a stretch into its own folder.
struct CaptureRun {
    const char* name;
    const char* options;
};

// clang-format off
inline const CaptureRun runs[] = {
    {"plain", "--fps 10 --seed 1 --to 30"},
    {"space", "--fps 10 --seed 1 --from 5 --to 6.5 --space 4:6"},
};

struct Moment {
    const char* name;
    const char* run;
    long frame;
};

inline const Moment moments[] = {
    {"title-1-first",   "plain",   1}, {"title-1-fading",   "plain",  14},
    {"title-2-first",   "plain",  20}, {"title-2-fading",   "plain",  33},
    {"title-3-first",   "plain",  39}, {"title-3-fading",   "plain",  52},
    {"title-4-first",   "plain",  58}, {"title-4-fading",   "plain",  71},
    {"title-5-first",   "plain",  77}, {"title-5-fading",   "plain",  90},
    {"title-6-first",   "plain",  96}, {"title-6-fading",   "plain", 109},
    {"title-7-first",   "plain", 115}, {"title-7-fading",   "plain", 128},
    {"title-8-first",   "plain", 134}, {"title-8-fading",   "plain", 147},
    {"title-9-first",   "plain", 153}, {"title-9-fading",   "plain", 166},
    {"handover",        "plain", 171},  // the ninth title's last frame, the flyby under it
    {"flyby-first",     "plain", 172},
    {"flyby-early",     "plain", 180},
    {"flyby-late",      "plain", 290},
    {"last-frame",      "plain", 300},
    {"grid-space-held", "space",  50},
    {"grid-space-released", "space", 65},
};
// clang-format on
