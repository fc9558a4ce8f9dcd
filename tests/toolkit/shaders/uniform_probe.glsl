// Shows one group of uniforms as a colour, chosen by view.
void main()
{
    if (view < 0.5)
        fragColor = vec4(i_uv, 0.0, 1.0);
    else if (view < 1.5)
        fragColor = vec4(float(frame) / 255.0, deltaTime == time ? 1.0 : 0.0, fire ? 1.0 : 0.0,
                         held ? 1.0 : 0.0);
    else if (view < 2.5)
        fragColor = tint;
    else
        fragColor = vec4(resolution / 255.0, bpm / 255.0, phase);
}
