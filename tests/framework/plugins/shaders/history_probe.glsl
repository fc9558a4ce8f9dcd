void main() {
    int column = probeColumn();
    if (column == 0)
        fragColor = probeBytes(vec2(textureSize(echoTex0, 0)));
    else if (column <= 4)
        fragColor = echoAt(column - 1, vec2(0.5));
    else if (column == 5)
        fragColor = floor(echoAge * 60.0 + 0.5) / 255.0;
    else
        fragColor = vec4(float(echoCount) / 255.0);
}
