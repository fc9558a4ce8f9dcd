// The input as it is: one texture read per pixel, the cheapest frame an effect can draw.
void main()
{
    fragColor = texture(inputTexture, i_uv);
}
