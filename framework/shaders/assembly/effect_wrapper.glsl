
// The program's real entry point: moves the effect with the body, runs it, then finishes its
// colour. The FX_ switches leave out steps whose parameters the effect does not have.
void main() {
    vec2 uv0 = i_uv / maxUV;
    fxUV = i_uv;
    // Undisplaced, for overlays fixed to the screen.
    fxUV0 = i_uv;

#if FX_GENERIC_INERTIA
    if (Inertia > 0.0) {
        // The displacement low-passed over the body once per frame, so the body moves as one
        // piece.
        vec2 Dm = texture(inertiaField, clamp(uv0, 0.0, 1.0)).rg;
        // Held to a length of 0.02, and shortened by 0.0015 so that the picture is quiet at rest.
        // Both keep neighbouring displacements as close as they were, so the lines they carry
        // keep their period.
        float dl = length(Dm);
        Dm *= clamp(dl - 0.0015, 0.0, 0.02) / max(dl, 1e-6);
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
