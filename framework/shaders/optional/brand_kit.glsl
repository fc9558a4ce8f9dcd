
// Brand kit: user text lines (one rendered line per row band of brandTex) and a logo picture.
// P is aspect space, h a line or box height in P units, org a bottom-left corner in P.

uniform sampler2D brandTex;
uniform vec4 brandRow[16];
uniform int brandLines;
uniform sampler2D brandLogo;
uniform vec4 brandLogoInfo;
uniform vec4 brandLogoPos;

// brandLines comes from the host side; never index past the array whatever it says.
bool brandLineValid(int k) { return k >= 0 && k < min(brandLines, 16); }

float brandW(int k) { return brandLineValid(k) ? brandRow[k].w : 0.0; }

// Level 0 explicitly: text is sampled inside per-pixel branches, where derivatives are undefined.
float brandInk(int k, vec2 q) {
    if (!brandLineValid(k))
        return 0.0;
    vec4 row = brandRow[k];
    if (q.y < 0.0 || q.y > 1.0 || q.x < 0.0 || q.x > row.w)
        return 0.0;
    vec2 t = vec2(q.x / max(row.w, 1e-4) * row.x, mix(row.z, row.y, q.y));
    return textureLod(brandTex, t, 0.0).r;
}

float brandText(int k, vec2 P, vec2 org, float h) { return brandInk(k, (P - org) / h); }

float brandL(int k, vec2 P, vec2 org, float h) { return brandText(k, P, org, h); }
float brandR(int k, vec2 P, vec2 org, float h) {
    return brandText(k, P, org - vec2(brandW(k) * h, 0.0), h);
}
float brandC(int k, vec2 P, vec2 org, float h) {
    return brandText(k, P, org - vec2(brandW(k) * h * 0.5, 0.0), h);
}

// Bold: the glyphs smeared sideways by a fraction of the line height.
float brandLB(int k, vec2 P, vec2 org, float h, float b) {
    float ink = brandL(k, P, org, h);
    if (b > 0.0)
        ink = max(ink, brandL(k, P - vec2(b * 0.075 * h, 0.0), org, h));
    return ink;
}
float brandRB(int k, vec2 P, vec2 org, float h, float b) {
    float ink = brandR(k, P, org, h);
    if (b > 0.0)
        ink = max(ink, brandR(k, P + vec2(b * 0.075 * h, 0.0), org, h));
    return ink;
}

bool brandHasLogo() { return brandLogoInfo.x > 0.5; }
int brandPlacement() { return int(brandLogoInfo.z + 0.5); }
bool brandWithText() { return brandHasLogo() && brandPlacement() == 1; }
float brandLogoAsp() { return max(brandLogoInfo.y, 0.05); }

// The mip level is explicit because the logo is drawn inside per-pixel branches. The inside test
// is written so that a NaN coordinate (a zero-height box) counts as outside.
vec4 brandLogoPML(vec2 q, float lod) {
    bool inside = all(greaterThanEqual(q, vec2(0.0))) && all(lessThanEqual(q, vec2(1.0)));
    if (!brandHasLogo() || !inside)
        return vec4(0.0);
    return textureLod(brandLogo, vec2(q.x, 1.0 - q.y), lod) * brandLogoInfo.w;
}

float brandLogoLod(float h) {
    return max(0.0, log2(max(brandLogoPos.w, 1.0) / max(h * resolution.y, 1.0)));
}

vec4 brandLogoPM(vec2 q) { return brandLogoPML(q, 0.0); }

vec4 brandLogoAt(vec2 P, vec2 org, float h) {
    return brandLogoPML((P - org) / vec2(h * brandLogoAsp(), h), brandLogoLod(h));
}

float brandLogoGap(float h) {
    return brandWithText() ? h * 1.25 * brandLogoPos.z * brandLogoAsp() + h * 0.35 : 0.0;
}

vec4 brandLogoBeside(vec2 P, vec2 textOrg, float h) {
    if (!brandWithText())
        return vec4(0.0);
    float lh = h * 1.25 * brandLogoPos.z;
    vec2 org = vec2(textOrg.x - brandLogoGap(h), textOrg.y + (h - lh) * 0.5) +
               brandLogoPos.xy * h * 3.0;
    return brandLogoAt(P, org, lh);
}

vec4 brandLogoAfter(vec2 P, vec2 textOrg, float h, float textW) {
    if (!brandWithText())
        return vec4(0.0);
    float lh = h * 1.25 * brandLogoPos.z;
    vec2 org = vec2(textOrg.x + textW + h * 0.35, textOrg.y + (h - lh) * 0.5) +
               brandLogoPos.xy * h * 3.0;
    return brandLogoAt(P, org, lh);
}

// Screen-anchored logo over a finished premultiplied colour.
vec4 brandScreen(vec4 c, vec2 uv) {
    int placement = brandPlacement();
    if (!brandHasLogo() || placement < 2)
        return c;
    float A = ASPECT();
    float h = 0.16 * brandLogoPos.z;
    float w = h * brandLogoAsp();
    // A very wide logo is shrunk to fit the screen width.
    if (w > 0.92 * A) {
        h *= 0.92 * A / w;
        w = 0.92 * A;
    }
    const float m = 0.045;
    vec2 org;
    if (placement == 2)
        org = vec2(m, 1.0 - m - h);
    else if (placement == 3)
        org = vec2(A - m - w, 1.0 - m - h);
    else if (placement == 4)
        org = vec2(m, m);
    else if (placement == 5)
        org = vec2(A - m - w, m);
    else
        org = vec2((A - w) * 0.5, (1.0 - h) * 0.5);
    org += brandLogoPos.xy * vec2(A, 1.0);
    vec4 l = brandLogoAt(toP(uv), org, h);
    return l + c * (1.0 - l.a);
}
