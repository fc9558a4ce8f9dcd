
// Engraving: parallel ink lines across direction d, Lines per frame height, thicker where the
// picture is dark and slightly wavy there.
void main() {
    SETUP

    // 0 dark, 1 light.
    float v = contrastF(L, Contrast);
    vec2 d = vec2(cos(radians(Angle)), sin(radians(Angle)));
    float w = sin(dot(P, vec2(-d.y, d.x)) * 40.0) * 0.15 * (1.0 - v);
    float across = dot(P, d) * Lines;
    // Distance from the line centre, 0..0.5 of a line period.
    float ph = abs(fract(across + w) - 0.5);
    // The soft edge reaches below zero half-width, so white still shows thin lines.
    float inkEdge = (1.0 - v) * 0.5;
    float ink = 1.0 - smoothstep(inkEdge - 0.06, inkEdge + 0.02, ph);
    // Lines closer than about two pixels alias into false angles and stripes: from 2.5 pixels a
    // line down to 2 the ink fades to its mean over a line, so the tone shows instead.
    float pixelsPerLine = 1.0 / max(length(vec2(dFdx(across), dFdy(across))), 1e-6);
    // Only below 2.5 pixels: mix() with 1 is not exact on every driver, and wider lines must
    // come out exactly as they are.
    if (pixelsPerLine < 2.5)
        ink = mix(clamp(2.0 * inkEdge - 0.04, 0.0, 1.0), ink, smoothstep(2.0, 2.5, pixelsPerLine));
    ink = clamp(ink + grain(0.5 * Grain), 0.0, 1.0);

    float c = 1.0 - ink;
    if (Invert)
        c = 1.0 - c;
    fragColor = finish(vec3(c), a, uv);
}
