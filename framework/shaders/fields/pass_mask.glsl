#version 410 core
// Subject coverage and brightness of the picture on the 480-wide field: four sub-samples per
// texel. Output (mask, 0, 0, premultiplied luma); the blur passes fill g and b. With
// FX_MOTION_FIELD defined the same sub-samples also give the motion field into output 1: r the
// fading trail, g this frame's motion, b this frame's brightness (compared with the next frame's).
in vec2 uv;
layout(location = 0) out vec4 fragColor;

uniform sampler2D inputTexture;
uniform vec2 maxUV;
uniform vec2 fieldTexel;
// 0 alpha, 1 luma key, 2 whole frame.
uniform float maskMode;
uniform float lumaKey;

#ifdef FX_MOTION_FIELD
layout(location = 1) out vec4 motionColor;

uniform sampler2D prevMotion;
uniform float sens;
uniform float decay;
uniform float warm;
#endif

// Within the picture and at least half a texel inside it, so that edge texels repeat its border
// and filtering never blends in the margin of a texture larger than its picture.
vec2 pictureCoord(vec2 p) {
    vec2 halfTexel = 0.5 / vec2(textureSize(inputTexture, 0));
    return clamp(clamp(p, 0.0, 1.0) * maxUV, halfTexel, maxUV - halfTexel);
}

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

vec3 straightColour(vec4 c) { return c.a > 0.0001 ? c.rgb / c.a : vec3(0.0); }

float coverage(vec4 c, int mode) {
    if (mode == 2)
        return 1.0;
    if (mode == 1) {
        float keyed = smoothstep(lumaKey - 0.04, lumaKey + 0.04, luma(straightColour(c)));
        return c.a >= 0.0001 ? keyed : 0.0;
    }
    return c.a;
}

#ifdef FX_MOTION_FIELD
// current: this frame's brightness, the luma of the premultiplied sub-samples.
vec4 motion(float current) {
    vec4 p = texture(prevMotion, uv);
    float thr = mix(0.14, 0.012, sens);
    float raw = smoothstep(thr, 2.5 * thr + 0.02, abs(current - p.b)) * warm;
    // The old trail spreads half-way towards its neighbours, so moving limbs read as regions.
    float neighbours = 0.25 * (texture(prevMotion, uv + vec2(fieldTexel.x, 0.0)).r +
                               texture(prevMotion, uv - vec2(fieldTexel.x, 0.0)).r +
                               texture(prevMotion, uv + vec2(0.0, fieldTexel.y)).r +
                               texture(prevMotion, uv - vec2(0.0, fieldTexel.y)).r);
    float trail = max(raw, mix(p.r, neighbours, 0.5) * decay);
    return vec4(trail, raw, current, 1.0);
}
#endif

void main() {
    vec2 o = fieldTexel * 0.25;
    int mode = int(maskMode + 0.5);
    vec2 offsets[4] = vec2[4](vec2(-o.x, -o.y), vec2(o.x, -o.y), vec2(-o.x, o.y), vec2(o.x, o.y));
    float m = 0.0;
    float l = 0.0;
    float premultipliedLuma = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec4 c = texture(inputTexture, pictureCoord(uv + offsets[i]));
        m += coverage(c, mode);
        l += luma(straightColour(c)) * c.a;
        premultipliedLuma += luma(c.rgb);
    }
    fragColor = vec4(m * 0.25, 0.0, 0.0, l * 0.25);
#ifdef FX_MOTION_FIELD
    motionColor = motion(0.25 * premultipliedLuma);
#endif
}
