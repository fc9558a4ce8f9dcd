#version 410 core
// Motion history at the stabilised picture's own resolution, for the motion reveal: a texel
// moves when at least three of the nine around it changed.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D curTex;
uniform sampler2D prevTex;
uniform sampler2D histTex;
uniform vec2 texel;
uniform float thr;
uniform float decay;
uniform float warm;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

float changedAt(vec2 q) {
    vec4 c = texture(curTex, q);
    vec4 p = texture(prevTex, q);
    float change = max(abs(luma(c.rgb) - luma(p.rgb)), 0.8 * abs(c.a - p.a));
    return change >= thr ? 1.0 : 0.0;
}

void main() {
    float changed = 0.0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            changed += changedAt(uv + vec2(float(i), float(j)) * texel);
    float raw = smoothstep(2.5, 5.0, changed) * warm;

    float spread = 0.5 * texture(histTex, uv).r +
                   0.125 * (texture(histTex, uv + vec2(2.0 * texel.x, 0.0)).r +
                            texture(histTex, uv - vec2(2.0 * texel.x, 0.0)).r +
                            texture(histTex, uv + vec2(0.0, 2.0 * texel.y)).r +
                            texture(histTex, uv - vec2(0.0, 2.0 * texel.y)).r);
    fragColor = vec4(max(raw, spread * decay), raw, 0.0, 1.0);
}
