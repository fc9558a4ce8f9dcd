#version 410 core
// The plugin's premultiplied output over a checkerboard, so that transparency shows.
uniform sampler2D pluginOutput;
uniform float cellSize;
in vec2 outputCoordinate;
out vec4 colour;

void main() {
    vec2 cell = floor(gl_FragCoord.xy / cellSize);
    float checker = mod(cell.x + cell.y, 2.0) < 1.0 ? 0.4 : 0.6;
    vec4 picture = texture(pluginOutput, outputCoordinate);
    colour = vec4(picture.rgb + vec3(checker) * (1.0 - picture.a), 1.0);
}
