#version 410 core
// The vertex stage writes uv as a vec2: linking fails on the type.
in vec3 uv;
out vec4 fragColor;

void main()
{
    fragColor = vec4(uv, 1.0);
}
