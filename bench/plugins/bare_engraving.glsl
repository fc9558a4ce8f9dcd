// The engraving in one plain pass: the Vura effect's line formulas with the ink edge taken at the
// pixel centre, and nothing around them (no fade of dense lines, no averaging of the ink over the
// pixel, no fields, no wrapper, no guarded maths, no shared library): the baseline keeps its
// cost from one version of the effect to the next.
uniform vec2 maxUV;

float engravingHash(vec2 p)
{
    vec3 q = fract(p.xyx * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

void main()
{
    vec2 uv = i_uv / maxUV;
    vec2 P = vec2(uv.x * resolution.x / max(resolution.y, 1.0), uv.y);
    vec4 s4 = texture(inputTexture, i_uv);
    float a = s4.a;
    vec3 s = a > 1e-4 ? s4.rgb / a : vec3(0.0);
    float L = dot(s, vec3(0.299, 0.587, 0.114));

    float v = clamp((L - 0.5) * (1.0 + 2.0 * Contrast) + 0.5, 0.0, 1.0);
    vec2 d = vec2(cos(radians(Angle)), sin(radians(Angle)));
    float w = sin(dot(P, vec2(-d.y, d.x)) * 40.0) * 0.15 * (1.0 - v);
    float ph = abs(fract(dot(P, d) * Lines + w) - 0.5);
    float ink = 1.0 - smoothstep((1.0 - v) * 0.5 - 0.06, (1.0 - v) * 0.5 + 0.02, ph);
    float grain = (engravingHash(gl_FragCoord.xy + fract(time * 13.7) * 97.0) - 0.5) * 0.5 * Grain;
    ink = clamp(ink + grain, 0.0, 1.0);

    float c = 1.0 - ink;
    if (Invert)
        c = 1.0 - c;
    vec3 shown = mix(s, vec3(c), Mix);
    fragColor = vec4(shown * a, a);
}
