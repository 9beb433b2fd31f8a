#pragma once
// LANTERN, the demo system's example of a production drawn with shaders: fifteen seconds of a
// lantern of light drifting through a ray-marched hall of pillars, through a post chain of two
// passes (a glow, then the lens and the fades), on a core profile of OpenGL 3.3.

#include <demosystem/core/production.h>

extern const demosystem::Production lantern;
