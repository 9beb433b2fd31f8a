// Shared by LANTERN's passes: the lantern's path and colour, so that the scene lights by it and
// the finish knows where it glows.

const vec3 lanternColour = vec3(1.0, 0.62, 0.28);

// Where the lantern is at `t` seconds: it drifts down the hall, swaying.
vec3 lanternAt(float t)
{
    return vec3(0.9 * sin(t * 0.7), 1.1 + 0.25 * sin(t * 1.3), 2.0 * t - 4.0);
}
