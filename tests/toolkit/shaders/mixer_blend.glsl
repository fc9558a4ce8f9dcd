void main()
{
    fragColor = mix(texture(textureDest, i_uv_dest), texture(textureSrc, i_uv_src), mixVal);
}
