#version 410 core
// Smooths the coverage of the input over time, over the whole input texture. Colour always comes
// from the newest frame with enough alpha, so a moving subject keeps its current colours and a
// flickering edge keeps its last colour while its alpha fades.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D inputTexture;
uniform sampler2D prevTex;
uniform float amin;
uniform float warm;

void main() {
    vec4 c = texture(inputTexture, uv);
    vec4 p = texture(prevTex, uv);
    float k = clamp(amin + smoothstep(0.1, 0.45, abs(c.a - p.a)), 0.0, 1.0);
    float alpha = warm > 0.5 ? mix(p.a, c.a, k) : c.a;
    vec3 colour = vec3(0.0);
    if (c.a > 0.02)
        colour = c.rgb / c.a;
    else if (p.a > 0.001)
        colour = p.rgb / p.a;
    fragColor = vec4(colour * alpha, alpha);
}
