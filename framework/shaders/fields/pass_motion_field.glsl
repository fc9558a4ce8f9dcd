#version 410 core
// Where the picture moves, on the 480-wide field: r the fading trail, g this frame's motion,
// b this frame's brightness (compared with the next frame's).
in vec2 uv;
out vec4 fragColor;

uniform sampler2D inputTexture;
uniform sampler2D prevTex;
uniform vec2 maxUV;
uniform vec2 fieldTexel;
uniform float sens;
uniform float decay;
uniform float warm;

// Within the picture and at least half a texel inside it, so that edge texels repeat its border
// and filtering never blends in the margin of a texture larger than its picture.
vec2 pictureCoord(vec2 p) {
    vec2 halfTexel = 0.5 / vec2(textureSize(inputTexture, 0));
    return clamp(clamp(p, 0.0, 1.0) * maxUV, halfTexel, maxUV - halfTexel);
}

float lumaAt(vec2 p) {
    return dot(texture(inputTexture, pictureCoord(p)).rgb, vec3(0.299, 0.587, 0.114));
}

void main() {
    vec2 o = fieldTexel * 0.25;
    float current = 0.25 * (lumaAt(uv + vec2(-o.x, -o.y)) + lumaAt(uv + vec2(o.x, -o.y)) +
                            lumaAt(uv + vec2(-o.x, o.y)) + lumaAt(uv + vec2(o.x, o.y)));
    vec4 p = texture(prevTex, uv);

    float thr = mix(0.14, 0.012, sens);
    float raw = smoothstep(thr, 2.5 * thr + 0.02, abs(current - p.b)) * warm;

    // The old trail spreads half-way towards its neighbours, so moving limbs read as regions.
    float neighbours = 0.25 * (texture(prevTex, uv + vec2(fieldTexel.x, 0.0)).r +
                               texture(prevTex, uv - vec2(fieldTexel.x, 0.0)).r +
                               texture(prevTex, uv + vec2(0.0, fieldTexel.y)).r +
                               texture(prevTex, uv - vec2(0.0, fieldTexel.y)).r);
    float trail = max(raw, mix(p.r, neighbours, 0.5) * decay);
    fragColor = vec4(trail, raw, current, 1.0);
}
