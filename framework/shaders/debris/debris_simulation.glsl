#version 410 core
// One step of the 96 debris pieces; piece i is texel (i, 0) of the four state textures. Every
// stage computes the whole step from the current state and writes one of the four textures, so
// all four agree. Living pieces fly under drag, gravity and turbulence, bounce off the body, the
// floor and the walls, tumble and age; a dead piece may be born again at the body's moving edge.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D fxTex;
uniform sampler2D s0Tex;
uniform sampler2D s1Tex;
uniform sampler2D s2Tex;
uniform sampler2D physTex;
uniform sampler2D fieldTex;
uniform sampler2D motionTex;
uniform sampler2D s3Tex;
uniform float useMotion;
uniform float dt;
uniform float amount;
uniform float inertia;
uniform float seed;
uniform float stage;
uniform float aspect;

uniform float mG;
uniform float mTau;
uniform float mInherit;
uniform float mPop;
uniform float mSpin;
uniform float mLife;
uniform float mSizeMin;
uniform float mSizeMax;
uniform float mSpawn;
uniform float mDrip;
uniform float mTurb;
uniform float mSizeBy;
uniform float mRest;
uniform float mFric;
uniform float mCollide;
uniform float mFloor;

float h21(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

// Gradient of the mask field's wide blur, which grows into the body; 0.004 apart.
vec2 bodyGradient(vec2 p) {
    return vec2(texture(fieldTex, p + vec2(0.004, 0.0)).b - texture(fieldTex, p - vec2(0.004, 0.0)).b,
                texture(fieldTex, p + vec2(0.0, 0.004)).b - texture(fieldTex, p - vec2(0.0, 0.004)).b);
}

void main() {
    int i = int(gl_FragCoord.x);
    float fi = float(i);
    vec4 s0 = texelFetch(s0Tex, ivec2(i, 0), 0);
    vec4 s1 = texelFetch(s1Tex, ivec2(i, 0), 0);
    vec4 s2 = texelFetch(s2Tex, ivec2(i, 0), 0);
    vec4 s3 = texelFetch(s3Tex, ivec2(i, 0), 0);

    vec2 position = s0.xy;
    vec2 velocity = s0.zw;
    float life = s1.r;
    float gravity = s1.g;
    float angle = s1.b;
    float spin = s1.a;
    float size = s2.r;
    float pieceSeed = s2.g;
    float spawned = 0.0;
    float lifeSpan = s2.a > 0.1 ? s2.a : 1.0;
    float z = s3.r;
    float vz = s3.g;
    float tilt = s3.b;
    float tiltSpeed = s3.a;

    if (life > 0.0) {
        // Bigger pieces are heavier for their area and fall faster.
        float sizeMid = (mSizeMin + mSizeMax) * 0.5;
        float tau = mTau * clamp(size / max(sizeMid, 1e-4), 0.35, 2.8);
        // The exact solution of drag towards the terminal velocity: the same at any frame rate.
        float k = exp(-dt / tau);
        vec2 terminal = vec2(0.0, -gravity) * tau;
        vec2 before = velocity;
        velocity = terminal + (before - terminal) * k;
        velocity += vec2(h21(vec2(fi, seed)) - 0.5, h21(vec2(seed, fi + 5.0)) - 0.5) * mTurb *
                    vec2(1.0 / aspect, 1.0) * sqrt(dt) * 4.0;
        position += terminal * dt + (before - terminal) * tau * (1.0 - k);
        float age = (1.0 - life) * mLife;

        // The moving body, for pieces at its depth that have left it.
        if (age > 0.08 && abs(z) < 0.28 && mCollide > 0.0) {
            vec4 mask = texture(fieldTex, position);
            vec2 g = bodyGradient(position);
            g.x /= aspect;
            if (mask.r > 0.5 && length(g) > 1e-6) {
                vec2 n = -normalize(g);
                vec2 vP = vec2(velocity.x * aspect, velocity.y);
                vec2 body = texture(physTex, position).rg * 1.6;
                vec2 bP = vec2(body.x * aspect, body.y);
                vec2 vr = vP - bP;
                float vn = dot(vr, n);
                if (vn < 0.0) {
                    vec2 vt = vr - vn * n;
                    float restitution = mRest * mCollide;
                    float friction = mFric * mCollide;
                    vr = -restitution * vn * n + vt * (1.0 - friction);
                    // Grazing hits make it tumble.
                    spin += (vt.x * n.y - vt.y * n.x) * 40.0 * friction;
                    tiltSpeed += abs(vn) * 6.0 * friction;
                    vec2 v = bP + vr;
                    velocity = vec2(v.x / aspect, v.y);
                }
                float pen = max((mask.g - 0.5) * 0.03, 0.0) + 0.004;
                position += vec2(n.x / aspect, n.y) * pen * mCollide;
            }
        }

        if (mFloor > 0.5 && mCollide > 0.0 && gravity > 0.05) {
            float floorY = 0.03 + size * 0.5;
            if (position.y < floorY) {
                position.y = floorY;
                if (velocity.y < 0.0) {
                    velocity.y = -velocity.y * mRest;
                    if (velocity.y < 0.06)
                        velocity.y = 0.0;
                    velocity.x *= 1.0 - mFric * 0.7;
                    spin *= 0.4;
                    tiltSpeed *= 0.3;
                }
                // On the floor it slides to a stop and lies down flat.
                velocity.x *= exp(-dt * 6.0 * mFric);
                tilt = mix(tilt, floor(tilt / 3.14159 + 0.5) * 3.14159, 0.25);
            }
        }

        if (mCollide > 0.0) {
            if ((position.x < 0.0 && velocity.x < 0.0) || (position.x > 1.0 && velocity.x > 0.0)) {
                position.x = clamp(position.x, 0.0, 1.0);
                velocity.x = -velocity.x * mRest;
            }
        }

        vz *= k;
        z = clamp(z + vz * dt, -1.1, 3.0);
        angle += spin * dt;
        spin *= exp(-dt / 1.5);
        tilt += tiltSpeed * dt;
        tiltSpeed *= exp(-dt / 2.0);

        // Every piece lives its own time.
        life -= dt / (mLife * lifeSpan);
        if (position.x < -0.2 || position.x > 1.2 || position.y < -0.2 || position.y > 1.35)
            life = 0.0;
    }

    if (life <= 0.0 && h21(vec2(fi, seed)) < min(amount * 0.6 * mSpawn, 0.95)) {
        for (int k = 0; k < 24; ++k) {
            float fk = float(k);
            vec2 c = vec2(h21(vec2(fi * 1.37 + fk, seed * 1.1)),
                          h21(vec2(fk * 2.11 + fi, seed * 1.7 + 3.0)));
            vec2 bv = texture(physTex, c).rg * 1.6;
            float speed = length(bv * vec2(aspect, 1.0));
            // 1 on the body's outline.
            float edge = 1.0 - abs(texture(fieldTex, c).b - 0.5) * 2.0;
            float moving = useMotion > 0.5 ? texture(motionTex, c).r : 1.0;
            if (edge < 0.35 || moving < 0.3 || texture(fxTex, c).a < 0.6)
                continue;
            vec2 g = bodyGradient(c);
            vec2 outward = length(g) < 1e-5 ? vec2(0.0) : -normalize(g);
            // A drop hanging from a lower edge of a still body.
            bool drip = mDrip > 0.0 && outward.y < -0.55 && speed < 0.15;
            if (speed < 0.15 && !drip)
                continue;
            if (drip && h21(vec2(fi + 3.0, seed * 2.3)) > 0.25)
                continue;

            vec4 hh = vec4(h21(vec2(fi, seed + 7.0)), h21(vec2(fi + 9.0, seed)),
                           h21(vec2(seed, fi * 3.0)), h21(vec2(seed * 0.7, fi + 11.0)));
            // Gentle to violent.
            float strong = smoothstep(0.15, 1.2, speed);
            vec2 carried = bv * mInherit * inertia;
            position = c;
            if (drip)
                velocity = vec2(0.0, -0.05);
            else
                velocity = carried +
                           outward * mPop * (0.6 + 0.8 * hh.z) * (0.5 + strong) *
                               vec2(1.0 / aspect, 1.0) * inertia +
                           (hh.xy - 0.5) * vec2(0.14 / aspect, 0.14) * (0.5 + strong);
            z = 0.0;
            // Some fly at the camera, some away.
            vz = drip ? 0.0
                      : (hh.w - 0.5) * 2.0 * (mPop * 1.8 + 0.15) * (0.4 + strong) * inertia;
            life = 1.0;
            gravity = (mG >= 0.0 && mG < 0.5) ? 0.02 + 0.12 * hh.x : mG * (0.8 + 0.4 * hh.x);
            angle = 0.0;
            spin = (hh.y - 0.5) * 2.0 * mSpin * (0.5 + strong);
            tilt = 0.0;
            tiltSpeed = (hh.z - 0.5) * 2.0 * (mSpin * 1.2 + 0.4) * (0.4 + strong);

            // Log-normal and wide.
            float sizeMid = (mSizeMin + mSizeMax) * 0.5;
            float sizeTarget = mSizeBy >= 0.0 ? mSizeMax : mSizeMin;
            size = mix(sizeMid, sizeTarget, strong * abs(mSizeBy)) * (0.65 + 0.7 * hh.z) *
                   exp((hh.w - 0.5) * 1.9);
            size = clamp(size, mSizeMin * 0.4, mSizeMax * 2.0);
            if (!drip) {
                // Light pieces are flung harder, heavy ones lag.
                float massK = clamp(size / max(sizeMid, 1e-4), 0.4, 2.5);
                velocity = (velocity - carried) / sqrt(massK) +
                           carried * (0.7 + 0.6 * fract(hh.y * 5.3));
            }
            lifeSpan = 0.6 + 0.8 * fract(hh.x * 7.31 + hh.w);
            pieceSeed = hh.x * 97.0;
            spawned = 1.0;
            break;
        }
    }

    if (stage < 0.5)
        fragColor = vec4(position, velocity);
    else if (stage < 1.5)
        fragColor = vec4(max(life, 0.0), gravity, angle, spin);
    else if (stage < 2.5)
        fragColor = vec4(size, pieceSeed, spawned, lifeSpan);
    else
        fragColor = vec4(z, vz, tilt, tiltSpeed);
}
