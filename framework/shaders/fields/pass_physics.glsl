#version 410 core
// Body physics on the body grid, a quarter of the field's size each way, where a body is a few
// dozen texels across. The body's velocity is the signal's optical flow solved over a wide disc
// of the body, held over time where the picture shows nothing to follow; a damped spring per
// texel, driven by the acceleration of the body around it, gives the inertial lag. The spring's
// state travels with the body, so neighbouring springs ring together. One draw writes the body
// velocity and the displacement to output 0 and the spring's state to output 1.
in vec2 uv;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 springState;

// This frame's and the previous frame's mask field, read for the body's coverage.
uniform sampler2D fieldTex;
uniform sampler2D fieldBeforeTex;
// This frame's Lucas-Kanade sums on the body grid: (Sxx, Sxy, Syy) and (S g - b), in texels,
// each weighted towards the body (0.1 plus its coverage).
uniform sampler2D tensorTex;
uniform sampler2D tensorRightTex;
uniform sampler2D physTex;
uniform sampler2D physVTex;
uniform vec2 texel;
uniform float dt;
uniform float warm;
uniform float inertia;

const float TAU = 6.28318530718;
// The golden angle, between neighbouring taps of the discs below.
const mat2 goldenTurn = mat2(cos(2.39996), sin(2.39996), -sin(2.39996), cos(2.39996));
// 1.6 Hz with a damping ratio of 0.35: a visible overshoot.
const float springStiffness = 101.0;
const float springDamping = 2.0 * 0.35 * sqrt(springStiffness);
// Texels around a spring whose body velocity pushes it: about a limb across.
const float bodyRadius = 6.0;
// Texels around a texel whose flow makes its body velocity, a third of the picture's height on a
// 16:9 grid: the signal inside a body is flat, so the outline has to reach its middle, and only
// outlines of several directions together tell how a body moves (one edge only shows the motion
// across itself).
const float flowReach = 20.0;
const int flowTaps = 48;
// How much of the neighbours' spring state a spring takes each frame.
const float springCoupling = 0.5;
// Texels to the neighbouring springs: far enough that the springs across a limb ring in step.
const float springReach = 2.25;

// This frame's flow of the body around the texel (xy, uv/s): Lucas-Kanade over a wide disc of
// the body, its sums weighted towards the body; and how much structure the disc held (z, 0..1),
// how far the flow can be trusted.
vec3 bodyFlow() {
    vec3 structure = vec3(0.0);
    vec2 right = vec2(0.0);
    // Tap k lies at k golden angles: turning one direction on by a constant rotation spares a
    // sine and a cosine a tap.
    vec2 direction = vec2(1.0, 0.0);
    for (int k = 0; k < flowTaps; ++k) {
        float radius = flowReach * sqrt((float(k) + 0.5) / float(flowTaps));
        vec2 q = uv + direction * texel * radius;
        direction = goldenTurn * direction;
        structure += texture(tensorTex, q).rgb;
        right += texture(tensorRightTex, q).rg;
    }
    float trace = structure.x + structure.z;
    float lambda = 0.02 * trace + 1e-7;
    float det = (structure.x + lambda) * (structure.z + lambda) - structure.y * structure.y;
    vec2 texels = vec2((structure.z + lambda) * right.x - structure.y * right.y,
                       (structure.x + lambda) * right.y - structure.y * right.x) /
                  max(det, 1e-14);
    vec2 flow = clamp(texels * texel / dt, -4.0, 4.0);
    // Below 0.03 uv/s it is keying or sensor noise, not motion.
    flow *= smoothstep(0.03, 0.09, length(flow));
    return vec3(flow, smoothstep(0.0005, 0.005, trace / float(flowTaps)));
}

// The previous springs around `at`: their displacement (xy) and velocity (zw), from inside the
// body alone, so that the body's edge rings with the body and not with the background behind it.
vec4 neighbourSprings(vec2 at) {
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int k = 0; k < 8; ++k) {
        float angle = TAU * float(k) / 8.0;
        vec2 q = at + vec2(cos(angle), sin(angle)) * texel * springReach;
        float w = 0.02 + texture(fieldTex, q).g;
        sum += w * vec4(texture(physTex, q).ba, texture(physVTex, q).rg);
        weights += w;
    }
    return sum / weights;
}

// The previous body velocity averaged over the body around `at` (a disc of sixteen taps), so that
// neighbouring springs get the same push.
vec2 bodyVelocityAround(vec2 at) {
    vec2 sum = vec2(0.0);
    float weights = 0.0;
    vec2 direction = vec2(1.0, 0.0);
    for (int k = 0; k < 16; ++k) {
        float radius = bodyRadius * sqrt((float(k) + 0.5) / 16.0);
        vec2 q = at + direction * texel * radius;
        direction = goldenTurn * direction;
        float m = 0.02 + texture(fieldBeforeTex, q).g;
        sum += m * texture(physTex, q).rg;
        weights += m;
    }
    return sum / weights;
}

void main() {
    vec4 field = texture(fieldTex, uv);
    vec3 flow = bodyFlow();

    // The state comes from where this part of the body was a frame ago.
    vec2 body = bodyVelocityAround(uv) * warm;
    vec2 back = uv - body * dt;
    vec4 carried = texture(physTex, back);
    vec4 springs = neighbourSprings(back);

    float inside = smoothstep(0.3, 0.7, field.g);
    float keep = exp(-dt * mix(4.0, 1.5, inside));
    vec2 velocity = mix(carried.rg * keep, flow.xy, 0.6 * flow.z) * warm;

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
    fragColor = vec4(velocity, displacement * warm);
}
