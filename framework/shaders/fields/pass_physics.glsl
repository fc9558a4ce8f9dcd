#version 410 core
// Body physics on the 480-wide field. The body's velocity comes from optical flow of the soft
// mask and brightness (Lucas-Kanade, coarse to fine over the mask fields' mipmaps, so that fast
// motion stays within reach), smoothed over neighbours and time; a damped spring per texel, driven
// by the acceleration of the body around it, gives the inertial lag. The spring's state travels
// with the body, so neighbouring springs ring together and the lines they carry stay whole.
// Stage 0 writes the spring's state to output 0; stage 1 writes the body velocity and the
// displacement to output 0 and the spring's state to output 1, so one draw into both targets gives
// what two single-target draws of the stages give.
in vec2 uv;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 springState;

// This frame's and the previous frame's mask field, and the same through their mipmaps.
uniform sampler2D fieldTex;
uniform sampler2D fieldBeforeTex;
uniform sampler2D fieldLevels;
uniform sampler2D fieldBeforeLevels;
uniform sampler2D physTex;
uniform sampler2D physVTex;
uniform vec2 fieldTexel;
uniform float dt;
uniform float warm;
uniform float inertia;
uniform float stage;

const float TAU = 6.28318530718;
// 1.6 Hz with a damping ratio of 0.35: a visible overshoot.
const float springStiffness = 101.0;
const float springDamping = 2.0 * 0.35 * sqrt(springStiffness);
// Mip level of the coarsest flow estimate: 8x8 texel averages reach a dozen texels a frame.
const float coarsestLevel = 3.0;
// Texels around a spring whose body velocity pushes it: about a limb across.
const float bodyRadius = 24.0;
// How much of the neighbours' spring state a spring takes each frame.
const float springCoupling = 0.5;
// Texels to the neighbouring springs: far enough that the springs across a limb ring in step,
// since springs drifting apart over a few texels fold the lines they carry.
const float springReach = 9.0;

// The soft silhouette and, inside it, the picture's brightness. Level 0 reads the fields without
// mipmap filtering, which costs more per read.
float signal(vec4 f) {
    return 0.75 * f.g + 0.25 * f.a;
}

// This frame's level-0 signal on the 9x9 texels around this one (the pass draws at the field's
// size), which the taps of the level-0 flow window of reach 2 cover.
float nowGrid[81];

void fetchNowGrid() {
    ivec2 last = textureSize(fieldTex, 0) - 1;
    ivec2 centre = ivec2(gl_FragCoord.xy);
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
            nowGrid[(y + 4) * 9 + x + 4] =
                signal(texelFetch(fieldTex, clamp(centre + ivec2(x, y), ivec2(0), last), 0));
}

float gridSignal(ivec2 t) {
    return nowGrid[(t.y + 4) * 9 + t.x + 4];
}

// This frame's signal h half-texels from this texel. On level 0 the flow window's taps land on
// texel centres and the midpoints between them, where filtering averages whole texels.
float signalNowHalfTexels(ivec2 h) {
    ivec2 texel = h >> 1;
    ivec2 odd = h & 1;
    return 0.25 * (gridSignal(texel) + gridSignal(texel + ivec2(odd.x, 0)) +
                   gridSignal(texel + ivec2(0, odd.y)) + gridSignal(texel + odd));
}

float signalNow(vec2 q, float level) {
    return signal(level > 0.0 ? textureLod(fieldLevels, q, level) : texture(fieldTex, q));
}

// A flow tap's signal: at q on a mip level, or h half-texels from this texel on level 0.
float signalNowTap(vec2 q, ivec2 h, float level) {
    return level > 0.0 ? signalNow(q, level) : signalNowHalfTexels(h);
}

float signalBefore(vec2 q, float level) {
    return signal(level > 0.0 ? textureLod(fieldBeforeLevels, q, level) : texture(fieldBeforeTex, q));
}

// Lucas-Kanade for the motion left after the previous signal is moved by guess (uv/s): taps
// 1.5 level-texels apart over a (2 reach + 1)^2 window on mip level `level`.
vec2 flowResidual(vec2 e, float level, int reach, vec2 guess, out float structure) {
    float sxx = 0.0, sxy = 0.0, syy = 0.0, sxt = 0.0, syt = 0.0;
    float scale = exp2(level);
    vec2 ex = vec2(e.x * scale, 0.0);
    vec2 ey = vec2(0.0, e.y * scale);
    if (level == 0.0)
        fetchNowGrid();
    for (int j = -reach; j <= reach; ++j) {
        for (int i = -reach; i <= reach; ++i) {
            vec2 q = uv + vec2(float(i), float(j)) * e * 1.5 * scale;
            ivec2 h = 3 * ivec2(i, j);
            vec2 g = vec2((signalNowTap(q + ex, h + ivec2(2, 0), level) -
                           signalNowTap(q - ex, h - ivec2(2, 0), level)) / (2.0 * e.x),
                          (signalNowTap(q + ey, h + ivec2(0, 2), level) -
                           signalNowTap(q - ey, h - ivec2(0, 2), level)) / (2.0 * e.y)) /
                     scale;
            float t = (signalNowTap(q, h, level) - signalBefore(q - guess * dt, level)) / dt;
            float w = exp(-float(i * i + j * j) * 0.25);
            sxx += g.x * g.x * w;
            sxy += g.x * g.y * w;
            syy += g.y * g.y * w;
            sxt += g.x * t * w;
            syt += g.y * t * w;
        }
    }
    structure = sxx + syy;
    float lambda = 0.02 * structure + 0.001;
    float det = (sxx + lambda) * (syy + lambda) - sxy * sxy;
    return -vec2((syy + lambda) * sxt - sxy * syt, (sxx + lambda) * syt - sxy * sxt) /
           max(det, 0.000001);
}

// How far the previous signal moved by v (uv/s) is from this frame's, on mip level 1: coarse
// enough to be smooth, fine enough to see the picture's texture inside the body.
float mismatch(vec2 e, vec2 v) {
    float sum = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            vec2 q = uv + vec2(float(i), float(j)) * e * 4.0;
            float t = signalNow(q, 1.0) - signalBefore(q - v * dt, 1.0);
            sum += t * t;
        }
    }
    return sum;
}

vec2 flowEstimate(vec2 e, vec2 previousVelocity, out float structure) {
    // The last velocity, unless standing still explains the picture clearly better: the estimate
    // then only has to follow changes of speed, and a stop is seen at once.
    vec2 start = mismatch(e, previousVelocity) < 2.0 * mismatch(e, vec2(0.0)) + 0.0001
                     ? previousVelocity
                     : vec2(0.0);
    float coarseStructure;
    vec2 coarse = clamp(start + flowResidual(e, coarsestLevel, 1, start, coarseStructure), -4.0, 4.0);
    coarse = clamp(coarse + flowResidual(e, 1.0, 1, coarse, coarseStructure), -4.0, 4.0);
    vec2 v = clamp(coarse + flowResidual(e, 0.0, 2, coarse, structure), -4.0, 4.0);
    // Below 0.03 uv/s it is keying or sensor noise, not motion.
    return v * smoothstep(0.03, 0.09, length(v));
}

// The previous body velocity around `at`. Velocities from inside the body count more, so limbs
// move as a whole.
vec2 neighbourVelocity(vec2 at, vec2 e) {
    vec2 sum = vec2(0.0);
    float weights = 0.0;
    for (int k = 0; k < 8; ++k) {
        float angle = TAU * float(k) / 8.0;
        vec2 q = at + vec2(cos(angle), sin(angle)) * e * 2.5;
        float w = 0.3 + texture(fieldTex, q).g;
        sum += w * texture(physTex, q).rg;
        weights += w;
    }
    return sum / weights;
}

// The previous springs around `at`: their displacement (xy) and velocity (zw), from inside the
// body alone, so that the body's edge rings with the body and not with the background behind it.
vec4 neighbourSprings(vec2 at, vec2 e) {
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int k = 0; k < 8; ++k) {
        float angle = TAU * float(k) / 8.0;
        vec2 q = at + vec2(cos(angle), sin(angle)) * e * springReach;
        float w = 0.02 + texture(fieldTex, q).g;
        sum += w * vec4(texture(physTex, q).ba, texture(physVTex, q).rg);
        weights += w;
    }
    return sum / weights;
}

// The previous body velocity averaged over the body around `at` (a disc of sixteen taps), so that
// neighbouring springs get the same push.
vec2 bodyVelocityAround(vec2 at, vec2 e) {
    vec2 sum = vec2(0.0);
    float weights = 0.0;
    for (int k = 0; k < 16; ++k) {
        float angle = 2.39996 * float(k);
        float radius = bodyRadius * sqrt((float(k) + 0.5) / 16.0);
        vec2 q = at + vec2(cos(angle), sin(angle)) * e * radius;
        float m = 0.02 + texture(fieldBeforeTex, q).g;
        sum += m * texture(physTex, q).rg;
        weights += m;
    }
    return sum / weights;
}

void main() {
    vec2 e = fieldTexel;
    vec4 field = texture(fieldTex, uv);
    vec4 previous = texture(physTex, uv);

    float structure;
    vec2 flow = flowEstimate(e, previous.rg, structure);
    float confidence = smoothstep(20.0, 200.0, structure) * warm;

    // The state comes from where this part of the body was a frame ago.
    vec2 body = bodyVelocityAround(uv, e) * warm;
    vec2 back = uv - body * dt;
    vec4 carried = texture(physTex, back);
    vec4 springs = neighbourSprings(back, e);

    float inside = smoothstep(0.3, 0.7, field.g);
    float keep = exp(-dt * mix(4.0, 1.5, inside));
    vec2 velocity = mix(mix(neighbourVelocity(back, e), carried.rg, 0.35) * keep, flow,
                        0.6 * confidence) * warm;

    // The spring state: rg its velocity, ba the body velocity that pushed it last frame.
    vec4 spring = texture(physVTex, back);
    vec2 springVelocity = mix(springs.zw, spring.rg, springCoupling);
    vec2 displacement = mix(springs.xy, carried.ba, springCoupling);
    // Only the body pushes: the background it leaves behind does not ring on as a wake.
    // Held to 6 uv/s^2 on each axis by scaling it down as a whole: a sudden start or stop keeps
    // its direction instead of letting the noise across it count as much as the motion.
    vec2 acceleration = (body - spring.ba) / dt;
    acceleration *= 6.0 / max(6.0, max(abs(acceleration.x), abs(acceleration.y))) * inside;
    springVelocity += (-springStiffness * displacement - springDamping * springVelocity -
                       3.0 * inertia * acceleration) * dt;
    displacement = clamp(displacement + springVelocity * dt, -0.08, 0.08);

    springState = vec4(springVelocity * warm, body);
    fragColor = stage < 0.5 ? springState : vec4(velocity, displacement * warm);
}
