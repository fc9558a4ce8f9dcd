
// The program's real entry point: moves the effect with the body, runs it, then finishes its
// colour. The FX_ switches leave out steps whose parameters the effect does not have.
void main() {
    vec2 uv0 = i_uv / maxUV;
    fxUV = i_uv;
    // Undisplaced, for overlays fixed to the screen.
    fxUV0 = i_uv;

#if FX_GENERIC_INERTIA
    if (Inertia > 0.0) {
        vec2 Dm;
        if (fxInertiaPre > 0.5) {
            Dm = texture(inertiaField, clamp(uv0, 0.0, 1.0)).rg;
        } else {
            // The displacement low-passed over a golden-angle disc, so the body moves as one piece.
            Dm = inertiaD(uv0) * 2.0;
            for (int k = 1; k < 9; ++k) {
                float an = 2.39996 * float(k);
                float rr = 0.04 * sqrt(float(k) / 8.0);
                vec2 o = vec2(cos(an) * rr * resolution.y / resolution.x, sin(an) * rr);
                Dm += inertiaD(uv0 + o);
            }
            Dm /= 10.0;
        }
        float dl = length(Dm);
        if (dl > 0.02)
            Dm *= 0.02 / dl;
        // No micro-jitter at rest.
        Dm *= smoothstep(0.0015, 0.005, dl);
        fxUV = i_uv - Dm * Inertia * maxUV;
    }
#endif

    fxMainKorvo();

#if FX_MAKE_3D
    if (Studio_3D > 0.001)
        fragColor = make3DPM(fragColor, uv0, Studio_3D * 0.9, Studio_3D * 0.6, Studio_3D * 0.7);
#endif

#if FX_MOTION_REVEAL
    // Still parts show the input, moving parts the effect.
    if (Motion_Mode > 0.5 && Motion > 0.001) {
        float mv = smoothstep(0.02, 0.5, texture(revealField, i_uv).r);
        fragColor = mix(srcPM(uv0), fragColor, mix(1.0, mv, Motion));
    }
#endif

#if FX_BRAND
    fragColor = brandScreen(fragColor, uv0);
#endif
}
