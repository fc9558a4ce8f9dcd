// Known values of the snippets' functions; the branch that never runs keeps the others linked.
void main()
{
    fragColor = vec4(random(uvec2(3u, 5u)), map(0.25, 0.0, 0.5),
                     map(3.0, 2.0, 4.0, 10.0, 20.0) / 20.0, map(vec2(5.0), vec2(0.0), vec2(4.0)).x);
    if (frame < 0)
        fragColor = vec4(random(), random3(uvec3(1u, 2u, 3u)).x,
                         fractal_noise(vec3(i_uv, time), vec4(1.0)),
                         map(i_uv, vec2(0.0), vec2(1.0), vec2(0.0), vec2(1.0)).x);
}
