vec4 fxPre(vec2 p) { return vec4(7.0); }

vec4 fxState(vec2 p) {
    vec4 previous = stateCell(p);
    return vec4(previous.r + Step, previous.g * 4.0 + float(stateIter), 1.0 / stateDt,
                preCell(vec2(0.5)).r);
}

void main() {
    int column = probeColumn();
    if (column == 0)
        fragColor = probeBytes(vec2(textureSize(stateTex, 0)));
    else if (column == 1)
        fragColor = floor(stateCell(vec2(0.5)) + 0.5) / 255.0;
    else if (column == 2)
        fragColor = vec4(floor(1.0 / stateDt + 0.5) / 255.0);
    else
        fragColor = probeBytes(1.0 / stateTexel);
}
