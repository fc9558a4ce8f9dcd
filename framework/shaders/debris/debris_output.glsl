// Follows debris_view.glsl. What the debris draw and its base share: where a fragment lies in the
// host's viewport, and the colour written there.
uniform vec2 viewOrigin;
uniform vec2 viewSize;

// From the fragment's window position, not from an interpolated coordinate: the base and the
// tiles drawn over it then read the effect at exactly the same place.
vec2 viewUv() { return (gl_FragCoord.xy - viewOrigin) / viewSize; }

// Always a valid premultiplied colour, whatever came in.
vec4 validPremultiplied(vec4 o) {
    if (any(isnan(o)) || any(isinf(o)))
        o = vec4(0.0);
    o.a = clamp(o.a, 0.0, 1.0);
    return vec4(clamp(o.rgb, vec3(0.0), vec3(o.a)), o.a);
}
