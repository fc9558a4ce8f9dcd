// Text line Text_Line in white over the picture; the wrapper adds the logo. The text stays put:
// no inertia moves it.
void main() {
    vec2 uv = i_uv / maxUV;
    float ink = brandL(int(floor(Text_Line + 0.5)), toP(uv), vec2(0.1, 0.1), 0.25);
    fragColor = srcPM(uv) * (1.0 - ink) + vec4(ink);
}
