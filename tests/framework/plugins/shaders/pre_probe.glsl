// The pre program's resolution, a value that 16-bit floats round (4097) or that the pre program
// clamps (1e6, right half), and where the texel is.
vec4 fxPre(vec2 p) {
    return vec4(resolution, p.x < 0.5 ? 4097.0 : 1.0e6, p.x * 1000.0);
}

void main() {
    int column = probeColumn();
    vec2 size = vec2(textureSize(preTex, 0));
    vec4 left = preCell(vec2(0.25, 0.5));
    float leftCentre = 1000.0 * (floor(0.25 * size.x) + 0.5) / size.x;
    if (column == 0)
        fragColor = probeBytes(size);
    else if (column == 1)
        fragColor = probeBytes(left.xy);
    else if (column == 2)
        fragColor = probeBytes(1.0 / preTexel);
    else
        fragColor = probeFlags(left.z == 4097.0, preCell(vec2(0.75, 0.5)).z == 65000.0,
                               abs(left.w - leftCentre) < 0.5);
}
