in vec2 i_uv;
