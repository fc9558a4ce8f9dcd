#version 410 core
// Stretches a reduced-size picture over the host's viewport.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D src;

void main() { fragColor = texture(src, uv); }
