// An effect body that evaluates one function of the framework's shader library, chosen by
// probe, on arguments given as uniforms: the GPU computes every result, the compiler cannot fold
// it. Built-ins are called by their own names, as effects call them; the assembly guards them.
// The probe numbers are those of the Probe enumeration of ShaderLibraryGLTest.cpp. It reads the
// body's velocity itself, so the wrapper does not move it (wrapper_probe.glsl tests that).
uniform int probe;
uniform vec4 argA;
uniform vec4 argB;
uniform vec4 argC;
uniform vec4 argD;
uniform int argInt;

vec4 evaluate(int which, vec4 a, vec4 b, vec4 c, vec4 d) {
    // Each overload of a guarded built-in shows in its own component.
    if (which == 0)
        return vec4(pow(a.x, b.x), pow(a.xy, b.xy).y, pow(a.xyz, b.xyz).z, pow(a, b).w);
    if (which == 1)
        return vec4(sqrt(a.x), sqrt(a.xy).y, sqrt(a.xyz).z, sqrt(a).w);
    if (which == 2)
        return vec4(log(a.x), log(a.xyz).y, log2(a.x), log2(a.xyz).y);
    if (which == 3)
        return vec4(atan(a.x, b.x), atan(a.y, b.y), atan(a.z), atan(a.w, b.w));
    if (which == 4)
        return vec4(normalize(a.xy), 0.0, 0.0);
    if (which == 5)
        return vec4(normalize(a.xyz), 0.0);
    if (which == 6)
        return normalize(a);
    if (which == 7)
        return vec4(smoothstep(a.x, b.x, c.x), smoothstep(a.y, b.y, c.y),
                    smoothstep(a.z, b.z, c.z), smoothstep(a.w, b.w, c.w));
    if (which == 8)
        return vec4(smoothstep(a.x, b.x, c.xy), smoothstep(a.x, b.x, c.xyz).z,
                    smoothstep(a.x, b.x, c).w);
    if (which == 9)
        return vec4(smoothstep(a.xy, b.xy, c.xy), smoothstep(a.xyz, b.xyz, c.xyz).z,
                    smoothstep(a, b, c).w);
    if (which == 10)
        return safePM(a);
    if (which == 11)
        return vec4(hash11(a.x), hash11(a.y), hash11(a.z), hash11(a.w));
    if (which == 12)
        return vec4(hash21(a.xy), hash21(a.zw), hash21(b.xy), hash21(b.zw));
    if (which == 13)
        return vec4(hash22(a.xy), hash22(a.zw));
    if (which == 14)
        return vec4(luma(a.rgb), luma(b.rgb), 0.0, 0.0);
    if (which == 15)
        return outPM(a.rgb, a.w);
    if (which == 16)
        return over(a, b);
    if (which == 17)
        return vec4(grad4(a.w, a.rgb, b.rgb, c.rgb, d.rgb), 0.0);
    if (which == 18)
        return vec4(hex(argInt), 0.0);
    if (which == 19)
        return vec4(maskAt(a.xy));
    if (which == 20)
        return vec4(vol3D(a.rgb, b.xy, b.z), 0.0);
    if (which == 21)
        return echoAt(argInt, a.xy);
    if (which == 22)
        return vec4(hash32(a.xy), 0.0);
    if (which == 23)
        return vec4(vnoise(a.xy), vnoise(a.zw), vnoise(b.xy), vnoise(b.zw));
    if (which == 24)
        return vec4(fbm2(a.xy), fbm2(a.zw), fbm2(b.xy), fbm2(b.zw));
    if (which == 25)
        return vec4(snoise(a.xyz), snoise(b.xyz), fbm3(c.xyz), fbm3(d.xyz));
    if (which == 26) {
        // The matrix column by column.
        mat2 m = rot2(a.x);
        return vec4(m[0], m[1]);
    }
    if (which == 27)
        return vec4(toP(a.xy), toUV(a.zw));
    if (which == 28)
        return vec4(ASPECT(), PX(), 0.0, 0.0);
    if (which == 29)
        return vec4(srcRGB(a.xy), srcPM(a.xy).a);
    if (which == 30) {
        vec3 col = a.rgb;
        float alpha = a.w;
        hudOver(col, alpha, b);
        return vec4(col, alpha);
    }
    if (which == 31)
        return vec4(bodyVelP(a.xy), inertiaP(a.xy));
    if (which == 32)
        return vec4(fieldGrad(a.xy, argInt), fieldGrad(a.zw, argInt));
    if (which == 33)
        return brandScreen(a, b.xy);
    if (which == 34)
        return vec4(brandInk(argInt, a.xy), brandR(argInt, b.xy, c.xy, c.z),
                    brandC(argInt, b.zw, c.xy, c.z), brandW(argInt));
    if (which == 35)
        return make3DPM(a, b.xy, b.z, b.w, c.x);
    if (which == 36)
        return rimTube3(a.xy, a.z, b.rgb, c.rgb, d.rgb, b.w, c.w, d.w);
    return vec4(-1.0);
}

void main() {
    fragColor = evaluate(probe, argA, argB, argC, argD);
}
