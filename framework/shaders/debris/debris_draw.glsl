// Follows debris_output.glsl and the shape constants (shapeChip, ...), which DebrisShaderTexts makes
// from the DebrisShape enum. The frame's final picture with debris: the effect (stretched from its
// render size to the host's viewport) and the pieces of the fragment's tile, each drawn by the
// function of its material's shape, lit like an object in the room and sorted in front of or
// behind the effect by its depth. Light and fire glow.
out vec4 fragColor;

uniform sampler2D fxTex;
uniform sampler2D atlasTex;
uniform sampler2D s0Tex;
uniform sampler2D s1Tex;
uniform sampler2D s2Tex;
uniform sampler2D s3Tex;
// The pieces of each tile, from debris_bins.glsl.
uniform usampler2D binTex;
uniform float ptime;
uniform float mLife;
uniform float mTwinkle;
uniform float mAdditive;
uniform float mQuant;
uniform float mFlutW;
uniform int mShape;

// The key light of the studio relighting.
const vec3 keyLight = vec3(-0.4472, 0.6202, 0.6202);

float h21(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

vec3 unpm(vec4 c, vec3 fallback) { return c.a > 1e-3 ? c.rgb / c.a : fallback; }

// Defined everywhere, the same on every driver.
float satan(float y, float x) { return abs(x) + abs(y) < 1e-20 ? 0.0 : atan(y, x); }

vec4 tileAt(int i, vec2 t) {
    return texture(atlasTex, (vec2(float(i % 12), float(i / 12)) + t) / vec2(12.0, 8.0));
}

float specular(vec3 n, float exponent) {
    return pow(max(dot(reflect(-keyLight, n), vec3(0.0, 0.0, 1.0)), 0.0), exponent);
}

// Where the fragment lies on one piece, as the shapes read it.
struct PieceAt {
    int index;
    // The piece's seed, for its own variations of the shape.
    float phase;
    // Seconds since birth, and the share of its life left.
    float age;
    float life;
    // From the piece's centre in P units, after flutter, shutter and pixel grid.
    vec2 offset;
    // The offset turned with the piece, in sizes; facing is it foreshortened by the tilt by fore.
    vec2 local;
    vec2 facing;
    float fore;
    vec2 velocity;
    float speed;
    float size;
    // The shutter's streak, in sizes.
    float blurLen;
    // Light bounced from the effect around the fragment.
    vec3 env;
};

// A shape's picture of its piece at the fragment.
struct ShapeLook {
    float coverage;
    vec4 colour;
    // The share of the colour that glows instead of covering.
    float emissive;
    // The room's light shades it, darkening it towards its edge by thick; glossy adds a
    // highlight.
    bool lit;
    float thick;
    bool glossy;
};

// A matte face in the room's light.
ShapeLook matte(float coverage, vec4 colour) {
    ShapeLook look;
    look.coverage = coverage;
    look.colour = colour;
    look.emissive = 0.0;
    look.lit = true;
    look.thick = 0.0;
    look.glossy = false;
    return look;
}

// The piece's picture on its face.
vec4 facePicture(PieceAt at) {
    return tileAt(at.index, clamp(at.facing * 0.5 + 0.5, 0.02, 0.98));
}

// A rough round flake.
ShapeLook drawChip(PieceAt at) {
    vec2 lf = at.facing;
    float th = satan(lf.y, lf.x);
    float rr = 0.72 + 0.14 * sin(3.0 * th + at.phase) + 0.08 * sin(5.0 * th + 1.7 * at.phase);
    float r = length(lf);
    ShapeLook look = matte(1.0 - smoothstep(rr - 0.06, rr, r), facePicture(at));
    look.thick = smoothstep(rr - 0.12 - (1.0 - at.fore) * 0.25, rr - 0.04, r) * 0.35;
    return look;
}

// A polygon of three to five sides whose cut edge catches light.
ShapeLook drawShard(PieceAt at) {
    vec2 lf = at.facing;
    float sides = 3.0 + floor(fract(0.37 * at.phase) * 3.0);
    float th = satan(lf.y, lf.x) + at.phase;
    float rp = cos(3.14159 / sides) / cos(mod(th, 6.28318 / sides) - 3.14159 / sides);
    float r = length(lf);
    float thick = smoothstep(0.82 * rp - 0.1 - (1.0 - at.fore) * 0.35, 0.82 * rp - 0.02, r);
    vec4 c = facePicture(at);
    c.rgb += 0.3 * thick * c.a;
    ShapeLook look = matte(1.0 - smoothstep(0.82 * rp - 0.03, 0.82 * rp, r), c);
    look.thick = thick;
    look.glossy = true;
    return look;
}

// A leaf with a midrib.
ShapeLook drawLeaf(PieceAt at) {
    vec2 lf = at.facing;
    float w = 0.42 * pow(max(1.0 - lf.y * lf.y, 0.0), 0.7);
    vec4 c = facePicture(at);
    c.rgb *= 0.85 + 0.3 * smoothstep(-0.4, 0.4, lf.x);
    c.rgb += vec3(0.12, 0.14, 0.05) * exp(-90.0 * lf.x * lf.x) * c.a;
    ShapeLook look =
        matte((1.0 - smoothstep(w - 0.05, w, abs(lf.x))) * (abs(lf.y) <= 1.0 ? 1.0 : 0.0), c);
    look.thick = smoothstep(w - 0.1, w - 0.02, abs(lf.x)) * 0.25;
    return look;
}

// A real little sphere, stretched along its flight; it shades itself.
ShapeLook drawDrop(PieceAt at) {
    vec2 e = at.speed > 1e-4 ? at.velocity / at.speed : vec2(0.0, -1.0);
    vec2 dp = at.offset;
    vec2 q = vec2(dot(dp, e), e.x * dp.y - e.y * dp.x) / at.size;
    q.x /= 1.0 + mStretch * at.speed * 8.0 + at.blurLen;
    float r = length(q);
    vec3 body = unpm(tileAt(at.index, vec2(0.5)), vec3(0.6));
    vec3 nd = vec3(0.9 * q, sqrt(max(1.0 - 0.81 * dot(q, q), 0.0)));
    float fresnel = pow(1.0 - nd.z, 3.0);
    vec3 col = mix(body * 1.05 + 0.08, at.env + body * 0.6 + 0.25, fresnel) +
               vec3(1.0) * specular(nd, 50.0) * 1.6;
    ShapeLook look = matte(1.0 - smoothstep(0.85, 1.0, r), vec4(col, 0.85 + 0.15 * fresnel));
    look.lit = false;
    return look;
}

// Three soft lobes rolling about each other, the same mass over a bigger area as they grow.
ShapeLook drawCloud(PieceAt at) {
    vec2 l = at.local;
    float ph = at.phase;
    float rot = at.age * (0.6 + 0.4 * fract(ph));
    vec2 o1 = vec2(cos(ph + rot), sin(ph + rot)) * 0.45;
    vec2 o2 = vec2(cos(1.7 * ph - rot), sin(1.7 * ph - rot)) * 0.4;
    float m = (exp(-2.2 * dot(l, l)) + 0.7 * exp(-3.0 * dot(l - o1, l - o1)) +
               0.6 * exp(-3.5 * dot(l - o2, l - o2))) *
              0.32;
    float grown = 1.0 + mExpand * (1.0 - at.life);
    m /= grown * grown;
    ShapeLook look =
        matte(m, vec4(unpm(tileAt(at.index, clamp(0.15 * l + 0.5, 0.02, 0.98)), vec3(0.5)), 1.0));
    look.emissive = mAdditive;
    look.lit = mAdditive < 0.5;
    return look;
}

// A twinkling point with a cross of rays and a faint halo.
ShapeLook drawLight(PieceAt at) {
    vec2 l = at.local;
    float r = length(l);
    float twinkle = 0.55 + 0.45 * sin(ptime * (14.0 + 10.0 * fract(at.phase)) + 5.0 * at.phase);
    float m = (exp(-14.0 * r * r) + (exp(-22.0 * abs(l.x)) * exp(-1.5 * l.y * l.y) +
                                     exp(-22.0 * abs(l.y)) * exp(-1.5 * l.x * l.x)) *
                                        0.5) *
              mix(1.0, twinkle, mTwinkle);
    m += 0.18 / (1.0 + 10.0 * dot(l, l));
    ShapeLook look = matte(
        m, vec4(mix(unpm(tileAt(at.index, vec2(0.5)), vec3(1.0)), vec3(1.0), 0.35) * 1.6, 1.0));
    look.emissive = 1.0;
    look.lit = false;
    return look;
}

// A streak: white, then orange, then red as it cools.
ShapeLook drawSpark(PieceAt at) {
    vec2 e = at.speed > 1e-4 ? at.velocity / at.speed : vec2(0.0, 1.0);
    vec2 dp = at.offset;
    vec2 q = vec2(dot(dp, e), e.x * dp.y - e.y * dp.x) / at.size;
    float len = 1.0 + mStretch * at.speed * 14.0 + at.blurLen;
    float along = clamp(q.x / len, -1.0, 0.3);
    float m = exp(-6.0 * q.y * q.y) * smoothstep(-1.0, -0.2, along) *
              (1.0 - smoothstep(0.0, 0.3, q.x / len)) *
              mix(1.0, 0.7 + 0.3 * sin(30.0 * ptime + 7.0 * at.phase), mTwinkle);
    float cool = smoothstep(0.0, 1.0, at.age / max(mLife, 1e-3));
    vec3 hot =
        mix(unpm(tileAt(at.index, vec2(0.5)), vec3(1.0, 0.7, 0.3)), vec3(1.0, 0.95, 0.8), 0.4);
    ShapeLook look = matte(m, vec4(mix(hot * 1.8, vec3(1.0, 0.35, 0.08), 0.6 * cool), 1.0));
    look.emissive = 1.0;
    look.lit = false;
    return look;
}

// A grain of sand.
ShapeLook drawGrain(PieceAt at) {
    return matte(1.0 - smoothstep(0.7, 1.0, length(at.local)),
                 vec4(unpm(tileAt(at.index, vec2(0.5)), vec3(0.7)) *
                          (0.8 + 0.4 * h21(vec2(float(at.index), 3.0))),
                      1.0));
}

// A square on the pixel grid.
ShapeLook drawPixel(PieceAt at) {
    vec2 lq = at.offset / at.size;
    float extent = max(abs(lq.x), abs(lq.y));
    ShapeLook look =
        matte(extent <= 0.7 ? 1.0 : 0.0, tileAt(at.index, clamp(0.5 * lq + 0.5, 0.02, 0.98)));
    look.thick = extent >= 0.55 ? 0.4 : 0.0;
    look.glossy = true;
    return look;
}

void main() {
    vec2 uv = viewUv();
    vec4 effect = texture(fxTex, uv);
    vec2 P = vec2(uv.x * aspect, uv.y);
    vec4 front = vec4(0.0);
    vec4 back = vec4(0.0);
    vec3 glowFront = vec3(0.0);
    vec3 glowBack = vec3(0.0);
    float floorShadow = 0.0;
    // Light bounced from the effect around the pixel; read once, when a piece first needs it.
    vec3 env = vec3(0.0);
    bool envRead = false;

    // The tile's pieces in ascending order, a later one over the earlier ones; a loop of unknown
    // length, so that the compiler does not unroll it for all 96.
    uvec3 bins = texelFetch(binTex, ivec2(gl_FragCoord.xy - viewOrigin) / tileSize, 0).xyz;
    int word = 0;
    while (word < 3) {
        if (bins[word] == 0u) {
            ++word;
            continue;
        }
        int i = word * 32 + findLSB(bins[word]);
        bins[word] &= bins[word] - 1u;
        vec4 s0 = texelFetch(s0Tex, ivec2(i, 0), 0);
        vec4 s2 = texelFetch(s2Tex, ivec2(i, 0), 0);
        vec4 s3 = texelFetch(s3Tex, ivec2(i, 0), 0);
        vec2 position = s0.xy;
        float z = s3.r;

        PieceView view = viewOf(s0, s2, s3);
        float persp = view.persp;
        vec2 cp = view.centre;
        vec2 vP = view.velocity;
        float speed = view.speed;
        float sz0 = view.size;
        float reach = view.reach;
        vec2 dp0 = P - cp;

        float life = -1.0;
        if (castsFloorShadow(s0) && uv.y < shadowBandTop) {
            life = texelFetch(s1Tex, ivec2(i, 0), 0).r;
            vec2 sp = vec2(P.x - cp.x, (P.y - 0.03) * 5.0);
            floorShadow = max(floorShadow, exp(-dot(sp, sp) / max(2.0 * sz0 * sz0, 1e-6)) *
                                               exp(-max(position.y - 0.03, 0.0) * 12.0) *
                                               (life >= 0.001 ? 1.0 : 0.0) * 0.5);
        }
        // The cheap reach test: far pieces read nothing more.
        if (dot(dp0, dp0) > reach * reach)
            continue;
        vec4 s1 = texelFetch(s1Tex, ivec2(i, 0), 0);
        life = s1.r;
        if (life <= 0.0)
            continue;
        if (!envRead) {
            vec4 around = texture(fxTex, uv + vec2(0.05 / aspect, 0.0)) +
                          texture(fxTex, uv - vec2(0.05 / aspect, 0.0)) +
                          texture(fxTex, uv + vec2(0.0, 0.05)) + texture(fxTex, uv - vec2(0.0, 0.05));
            env = unpm(around * 0.25, vec3(0.0)) * min(around.a * 0.25 + 0.15, 1.0);
            envRead = true;
        }

        float ph = s2.g;
        float age = (1.0 - life) * mLife;
        // The last part of its life melts into a blur.
        float endBlur = 1.0 - smoothstep(0.0, 0.5, life);
        float sz = sz0 * (1.0 + mExpand * (1.0 - life)) * (1.0 + 0.35 * endBlur);

        vec2 dp = dp0 - vec2(mFlutA / max(mFlutW, 1e-3) * sin(mFlutW * age + ph), 0.0) * persp;
        // One frame of shutter; drops and sparks draw their own streak.
        float blurLen = speed * lastDt * 0.5 / max(sz, 1e-4);
        if (speed > 1e-4 && mShape != shapeDrop && mShape != shapeSpark) {
            vec2 e = vP / speed;
            dp -= e * dot(dp, e) * (1.0 - 1.0 / (1.0 + blurLen));
        }
        if (mQuant > 0.5) {
            float q = max(sz, 0.004);
            dp = P - (floor(cp / q) + 0.5) * q;
        }

        float angle = s1.b;
        float tilt = s3.b;
        if (mFlutW > 0.0) {
            angle += 0.7 * sin(mFlutW * age + 1.3 * ph);
            tilt += 0.9 * sin(0.7 * mFlutW * age + ph);
        }
        float ct = cos(tilt);
        // Foreshortened when edge-on; leaves glide mostly face-on.
        float fore = max(abs(ct), mShape == shapeLeaf ? 0.38 : 0.2);
        float ca = cos(angle);
        float sa = sin(angle);
        vec2 l = vec2(ca * dp.x + sa * dp.y, -sa * dp.x + ca * dp.y) / sz;
        vec2 lf = vec2(l.x / fore, l.y);
        vec3 n = normalize(vec3(ca * sin(tilt), sa * sin(tilt), ct));
        float dif = abs(dot(n, keyLight));
        float backside = ct < 0.0 ? 0.62 : 1.0;

        PieceAt at;
        at.index = i;
        at.phase = ph;
        at.age = age;
        at.life = life;
        at.offset = dp;
        at.local = l;
        at.facing = lf;
        at.fore = fore;
        at.velocity = vP;
        at.speed = speed;
        at.size = sz;
        at.blurLen = blurLen;
        at.env = env;
        ShapeLook look;
        if (mShape == shapeChip) {
            look = drawChip(at);
        } else if (mShape == shapeShard) {
            look = drawShard(at);
        } else if (mShape == shapeLeaf) {
            look = drawLeaf(at);
        } else if (mShape == shapeDrop) {
            look = drawDrop(at);
        } else if (mShape == shapeCloud) {
            look = drawCloud(at);
        } else if (mShape == shapeLight) {
            look = drawLight(at);
        } else if (mShape == shapeSpark) {
            look = drawSpark(at);
        } else if (mShape == shapeGrain) {
            look = drawGrain(at);
        } else {
            // Pixels flicker out for whole 1/15 s steps.
            if (h21(vec2(float(i), floor(15.0 * ptime))) < 0.18)
                continue;
            look = drawPixel(at);
        }

        vec4 c = look.colour;
        if (look.lit) {
            vec3 albedo = unpm(c, vec3(0.5));
            float nearFloor = exp(-max(position.y - 0.03, 0.0) * 10.0);
            vec3 floorBounce = unpm(texture(fxTex, vec2(uv.x, 0.04)), env) * 0.25 * nearFloor;
            vec3 col = albedo * (0.34 + 0.8 * dif) * backside + env * albedo * 0.45 +
                       floorBounce * albedo;
            col = mix(col, 0.55 * col, look.thick);
            if (look.glossy)
                col += vec3(1.0) * specular(n, 40.0) * 0.8;
            c = vec4(min(col, vec3(1.0)) * c.a, c.a);
        }

        c.rgb *= 0.72 + 0.56 * fract(3.17 * ph);
        float m = look.coverage;
        float melt = 0.85 * exp(-1.6 * dot(lf, lf));
        m = mix(m, min(m, melt) + 0.35 * melt, endBlur) * (1.0 - 0.85 * endBlur);
        // Out of the focal plane: softer, and dimmer when far.
        float dof = clamp(abs(z) * 0.35, 0.0, 0.6);
        m *= 1.0 - 0.35 * dof;
        if (z > 0.0)
            c.rgb *= 1.0 - clamp(0.18 * z, 0.0, 0.45);
        m *= smoothstep(0.0, 0.3, life) / (1.0 + 0.3 * blurLen);
        if (m <= 0.001)
            continue;

        bool inFront = z < -0.05;
        if (look.emissive > 0.0) {
            vec3 glow = c.rgb * m * look.emissive;
            if (inFront)
                glowFront += glow;
            else
                glowBack += glow;
            c *= 1.0 - look.emissive;
        }
        c *= m;
        // A later piece lies over the earlier ones.
        if (inFront)
            front = c + front * (1.0 - c.a);
        else
            back = c + back * (1.0 - c.a);
    }

    vec4 gB = vec4(glowBack, clamp(max(glowBack.r, max(glowBack.g, glowBack.b)), 0.0, 1.0));
    vec4 gF = vec4(glowFront, clamp(max(glowFront.r, max(glowFront.g, glowFront.b)), 0.0, 1.0));
    vec4 behind = back + gB * (1.0 - back.a);
    behind += vec4(0.0, 0.0, 0.0, floorShadow) * (1.0 - behind.a);
    // The effect over the pieces behind it, the pieces in front over both.
    vec4 result = effect + behind * (1.0 - effect.a);
    vec4 inFrontOf = front + gF * (1.0 - front.a);
    fragColor = validPremultiplied(inFrontOf + result * (1.0 - inFrontOf.a));
}
