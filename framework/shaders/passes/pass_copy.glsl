#version 410 core
// A kept frame of the history: the visible part of the picture stretched over the whole target.
uniform sampler2D inputTexture;
uniform vec2 maxUV;
in vec2 uv;
out vec4 fragColor;

void main() {
    fragColor = texture(inputTexture, uv * maxUV);
}
