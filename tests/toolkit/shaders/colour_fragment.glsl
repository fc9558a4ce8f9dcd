#version 410 core
uniform vec4 colour;
uniform float scale;
uniform int steps;
uniform vec2 offset;
uniform vec3 tint;
out vec4 fragColor;

void main()
{
    fragColor = colour * scale + vec4(tint, float(steps) / 255.0) + vec4(offset, 0.0, 0.0);
}
