// The input times level, premultiplied as it came; a level a host sends by mistake (NaN, out of
// range) counts as its nearest sound value. Built with WRITE_NAN, every pixel is NaN: 0/0 from a
// uniform, which no compiler can fold away.
void main()
{
    float sound = isnan(level) ? 1.0 : clamp(level, 0.0, 1.0);
    vec4 colour = texture(inputTexture, i_uv) * sound;
#ifdef WRITE_NAN
    colour = vec4((level - level) / (level - level));
#endif
    fragColor = colour;
}
