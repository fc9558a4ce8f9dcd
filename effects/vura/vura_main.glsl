
// Width of the ink's soft edge, in line periods.
const float InkSoftness = 0.08;

// Integral of the paper profile smoothstep(lo, lo + InkSoftness, x) from minus infinity to x,
// for four distances at once.
vec4 paperArea(float lo, vec4 x) {
    vec4 u = clamp((x - lo) / InkSoftness, 0.0, 1.0);
    return InkSoftness * u * u * u * (1.0 - 0.5 * u) + max(x - lo - InkSoftness, 0.0);
}

// Mean paper over the signed distances centre - halfWidth .. centre + halfWidth from a line
// centre (in line periods, across any number of lines), the tone held.
float meanPaper(float lo, float centre, float halfWidth) {
    vec2 ends = centre + vec2(-halfWidth, halfWidth);
    vec2 line = floor(ends + 0.5);
    vec2 offset = ends - line;
    vec4 area = paperArea(lo, vec4(abs(offset), 0.0, 0.5));
    float perLine = 2.0 * (area.w - area.z);
    // Paper from the first line's centre up to each end.
    vec2 paperToEnd = line * perLine + sign(offset) * (area.xy - area.z);
    return (paperToEnd.y - paperToEnd.x) / (2.0 * halfWidth);
}

// Engraving: parallel ink lines across direction d, Lines per frame height, thicker where the
// picture is dark and slightly wavy there.
void main() {
    SETUP

    // 0 dark, 1 light.
    float v = contrastF(L, Contrast);
    vec2 d = vec2(cos(radians(Angle)), sin(radians(Angle)));
    float w = sin(dot(P, vec2(-d.y, d.x)) * 40.0) * 0.15 * (1.0 - v);
    float across = dot(P, d) * Lines;
    // Signed distance from the line centre, -0.5..0.5 of a line period.
    float fromCentre = fract(across + w) - 0.5;
    // The soft edge reaches below zero half-width, so white still shows thin lines.
    float inkEdge = (1.0 - v) * 0.5;
    float inkFrom = inkEdge - 0.06;
    float ink = 1.0 - smoothstep(inkFrom, inkFrom + InkSoftness, abs(fromCentre));
    float footprint = length(vec2(dFdx(across), dFdy(across)));
    float pixelsPerLine = 1.0 / max(footprint, 1e-6);
    // A soft edge narrower than the pixel steps along the line into dotted rows and chevrons:
    // up to 5 pixels a line the ink is averaged over the pixel's footprint across the lines, and
    // from 7.5 pixels on the soft edge alone is wide enough. Averaged only over a footprint wide
    // enough to stay clear of float cancellation; wider lines must come out exactly as they are.
    float halfWidth = 0.5 * footprint * (1.0 - smoothstep(5.0, 7.5, pixelsPerLine));
    if (halfWidth > 1e-3)
        ink = 1.0 - meanPaper(inkFrom, fromCentre, halfWidth);
    // Lines closer than about two pixels alias into false angles and stripes: from 2.5 pixels a
    // line down to 2 the ink fades to its mean over a line, so the tone shows instead.
    // Only below 2.5 pixels: mix() with 1 is not exact on every driver.
    if (pixelsPerLine < 2.5)
        ink = mix(clamp(2.0 * inkEdge - 0.04, 0.0, 1.0), ink, smoothstep(2.0, 2.5, pixelsPerLine));
    ink = clamp(ink + grain(0.5 * Grain), 0.0, 1.0);

    float c = 1.0 - ink;
    if (Invert)
        c = 1.0 - c;
    fragColor = finish(vec3(c), a, uv);
}
