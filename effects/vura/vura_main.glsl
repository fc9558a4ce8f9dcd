
// Engraving: parallel ink lines across direction d, Lines per frame height, thicker where the
// picture is dark and slightly wavy there.
void main() {
    SETUP

    // 0 dark, 1 light.
    float v = contrastF(L, Contrast);
    vec2 d = vec2(cos(radians(Angle)), sin(radians(Angle)));
    float w = sin(dot(P, vec2(-d.y, d.x)) * 40.0) * 0.15 * (1.0 - v);
    // Distance from the line centre, 0..0.5 of a line period.
    float ph = abs(fract(dot(P, d) * Lines + w) - 0.5);
    // The soft edge reaches below zero half-width, so white still shows thin lines.
    float ink = 1.0 - smoothstep((1.0 - v) * 0.5 - 0.06, (1.0 - v) * 0.5 + 0.02, ph);
    ink = clamp(ink + grain(0.5 * Grain), 0.0, 1.0);

    float c = 1.0 - ink;
    if (Invert)
        c = 1.0 - c;
    fragColor = finish(vec3(c), a, uv);
}
