// The glow: what is brighter than the rest of the scene, blurred, at half the frame's size.
uniform sampler2D scene;
uniform vec2 resolution;
in vec2 uv;
out vec4 colour;

void main()
{
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) {
            vec2 offset = vec2(float(x), float(y)) * 2.0 / resolution;
            float weight = exp(-float(x * x + y * y) / 6.0);
            vec3 seen = texture(scene, uv + offset).rgb;
            sum += weight * max(seen - vec3(0.45), vec3(0.0));
            weights += weight;
        }
    colour = vec4(sum / weights, 1.0);
}
