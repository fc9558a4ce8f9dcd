// The input scaled by gain, or its complement scaled by gain when invert is on.
void main()
{
    vec4 colour = texture(inputTexture, i_uv);
    vec3 shown = invert ? vec3(1.0) - colour.rgb : colour.rgb;
    fragColor = vec4(shown * gain, 1.0);
}
