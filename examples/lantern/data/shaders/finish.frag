// The finish, into the frame: the glow over the scene, the lens's colour fringes towards the
// edges, a vignette, and the fades in from black and out to it.
uniform sampler2D scene;
uniform sampler2D glow;
uniform float time;
in vec2 uv;
out vec4 colour;

void main()
{
    vec2 fromCentre = uv - 0.5;
    vec2 fringe = fromCentre * 0.006;
    vec3 seen = vec3(texture(scene, uv + fringe).r, texture(scene, uv).g, texture(scene, uv - fringe).b);
    seen += 1.6 * texture(glow, uv).rgb;
    seen *= 1.0 - 0.9 * dot(fromCentre, fromCentre);
    float fade = clamp(time / 1.5, 0.0, 1.0) * clamp((15.0 - time) / 1.5, 0.0, 1.0);
    colour = vec4(seen / (1.0 + seen) * 1.25 * fade, 1.0);
}
