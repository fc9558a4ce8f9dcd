#version 410 core
// Body physics on the 480-wide field. The body's velocity comes from optical flow of the soft
// mask and brightness (Lucas-Kanade over a 5x5 window), smoothed over neighbours and time; a
// damped spring per texel, driven by the body's acceleration, gives the inertial lag.
// Stage 0 writes the spring's state (velocity and this frame's signal) to output 0; stage 1 writes
// the body velocity and the displacement to output 0 and the spring's state to output 1, so one
// draw into both targets gives what two single-target draws of the stages give.
in vec2 uv;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 springState;

uniform sampler2D fieldTex;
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

// The soft silhouette and, inside it, the picture's brightness.
float signalNow(vec2 q) {
    vec4 f = texture(fieldTex, q);
    return 0.75 * f.g + 0.25 * f.a;
}

float signalBefore(vec2 q) {
    vec4 v = texture(physVTex, q);
    return 0.75 * v.b + 0.25 * v.a;
}

vec2 flowEstimate(vec2 e, out float structure) {
    float sxx = 0.0, sxy = 0.0, syy = 0.0, sxt = 0.0, syt = 0.0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            vec2 q = uv + vec2(float(i), float(j)) * e * 1.5;
            vec2 g = vec2((signalNow(q + vec2(e.x, 0.0)) - signalNow(q - vec2(e.x, 0.0))) / (2.0 * e.x),
                          (signalNow(q + vec2(0.0, e.y)) - signalNow(q - vec2(0.0, e.y))) / (2.0 * e.y));
            float t = (signalNow(q) - signalBefore(q)) / dt;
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
    vec2 v = -vec2((syy + lambda) * sxt - sxy * syt, (sxx + lambda) * syt - sxy * sxt) /
             max(det, 0.000001);
    v = clamp(v, -4.0, 4.0);
    // Below 0.03 uv/s it is keying or sensor noise, not motion.
    return v * smoothstep(0.03, 0.09, length(v));
}

// Velocities from inside the body count more, so limbs move as a whole.
vec2 neighbourVelocity(vec2 e) {
    vec2 sum = vec2(0.0);
    float weights = 0.0;
    for (int k = 0; k < 8; ++k) {
        float angle = TAU * float(k) / 8.0;
        vec2 q = uv + vec2(cos(angle), sin(angle)) * e * 2.5;
        float m = 0.3 + texture(fieldTex, q).g;
        sum += m * texture(physTex, q).rg;
        weights += m;
    }
    return sum / weights;
}

void main() {
    vec2 e = fieldTexel;
    vec4 field = texture(fieldTex, uv);
    vec4 previous = texture(physTex, uv);
    vec4 spring = texture(physVTex, uv);

    float structure;
    vec2 flow = flowEstimate(e, structure);
    float confidence = smoothstep(20.0, 200.0, structure) * warm;

    float inside = smoothstep(0.3, 0.7, field.g);
    float keep = exp(-dt * mix(4.0, 1.5, inside));
    vec2 velocity = mix(mix(neighbourVelocity(e), previous.rg, 0.35) * keep, flow,
                        0.6 * confidence) * warm;

    vec2 acceleration = clamp((velocity - previous.rg) / dt, -6.0, 6.0);
    vec2 springVelocity = spring.rg + (-springStiffness * previous.ba -
                                       springDamping * spring.rg -
                                       3.0 * inertia * acceleration) * dt;
    vec2 displacement = clamp(previous.ba + springVelocity * dt, -0.08, 0.08);

    springState = vec4(springVelocity * warm, field.g, field.a);
    fragColor = stage < 0.5 ? springState : vec4(velocity, displacement * warm);
}
