#version 410 core
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
void main()
{
    EmitVertex(1);
}
