// The hall: two rows of pillars on a wet floor, ray-marched, lit by the lantern alone and lost in
// fog; the camera follows the lantern a few steps behind.
#include "common.glsl"

uniform float time;
uniform vec2 resolution;
in vec2 uv;
out vec4 colour;

float pillars(vec3 p)
{
    vec3 q = p;
    q.z = mod(q.z, 3.0) - 1.5;  // a pair every three metres
    q.x = abs(q.x) - 2.2;
    float shaft = length(q.xz) - 0.35 - 0.04 * sin(p.y * 9.0);
    return max(shaft, p.y - 3.0);
}

float hall(vec3 p) { return min(pillars(p), p.y); }

vec3 normalAt(vec3 p)
{
    const vec2 e = vec2(0.002, 0.0);
    return normalize(vec3(hall(p + e.xyy) - hall(p - e.xyy), hall(p + e.yxy) - hall(p - e.yxy),
                          hall(p + e.yyx) - hall(p - e.yyx)));
}

void main()
{
    vec3 lantern = lanternAt(time);
    vec3 eye = vec3(0.4 * sin(time * 0.3), 1.4, lantern.z - 3.5);
    vec3 forward = normalize(lantern + vec3(0.0, -0.2, 1.5) - eye);
    vec3 right = normalize(cross(forward, vec3(0.0, 1.0, 0.0)));
    vec3 up = cross(right, forward);
    vec2 screen = (uv * 2.0 - 1.0) * vec2(resolution.x / resolution.y, 1.0);
    vec3 ray = normalize(forward * 1.6 + right * screen.x + up * screen.y);

    float travelled = 0.0;
    vec3 p = eye;
    bool hit = false;
    for (int step = 0; step < 72; ++step) {
        p = eye + ray * travelled;
        float d = hall(p);
        if (d < 0.002) {
            hit = true;
            break;
        }
        travelled += d;
        if (travelled > 30.0) break;
    }
    vec3 shade = vec3(0.0);
    if (hit) {
        vec3 n = normalAt(p);
        vec3 toLantern = lantern - p;
        float distance = length(toLantern);
        float light = max(dot(n, toLantern / distance), 0.0) / (1.0 + 0.35 * distance * distance);
        vec3 surface = p.y < 0.01 ? vec3(0.10, 0.11, 0.13) : vec3(0.55, 0.50, 0.45);
        shade = surface * lanternColour * light * 4.0 + surface * vec3(0.02, 0.03, 0.05);
    }
    // The lantern itself, and the glow of the air around it.
    vec3 toLantern = lantern - eye;
    float along = max(dot(toLantern, ray), 0.0);
    float nearest = length(toLantern - ray * along);
    if (!hit || along < travelled) shade += lanternColour * (0.02 / (nearest * nearest + 0.002));
    float fog = exp(-0.07 * min(travelled, 30.0));
    colour = vec4(mix(vec3(0.01, 0.015, 0.03), shade, fog), 1.0);
}
