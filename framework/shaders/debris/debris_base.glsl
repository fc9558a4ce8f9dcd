// Follows debris_output.glsl. The debris draw where no piece can show: the effect alone, as the
// draw writes it there. The tiles with pieces are drawn over it.
out vec4 fragColor;

uniform sampler2D fxTex;

void main() { fragColor = validPremultiplied(texture(fxTex, viewUv())); }
