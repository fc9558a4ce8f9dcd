// Probes write one fact per column of the bottom row; this column's number. The probes stay put:
// no inertia moves them.
int probeColumn() { return int(gl_FragCoord.x); }

// Two numbers below 65536 as little-endian byte pairs.
vec4 probeBytes(vec2 v) {
    v = floor(v + 0.5);
    return vec4(mod(v.x, 256.0), floor(v.x / 256.0), mod(v.y, 256.0), floor(v.y / 256.0)) / 255.0;
}

vec4 probeFlags(bool r, bool g, bool b) { return vec4(r, g, b, true); }
