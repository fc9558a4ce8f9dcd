// Known values of the snippets' functions, left and right half; the branch that never runs keeps
// the others linked.
void main()
{
    if (gl_FragCoord.x < 2.0)
        fragColor = vec4(random(uvec2(3u, 5u)), map(0.25, 0.0, 0.5),
                         map(3.0, 2.0, 4.0, 10.0, 20.0) / 20.0,
                         map(vec2(5.0), vec2(0.0), vec2(4.0)).x);
    else
        fragColor = vec4(random3(uvec3(305419896u, 2596069104u, 19088743u)),
                         map(vec2(1.0, 3.0), vec2(0.0), vec2(4.0), vec2(0.0), vec2(1.0)).y);
    if (frame < 0)
        fragColor = vec4(random(), fractal_noise(vec3(i_uv, time), vec4(1.0)), 0.0, 0.0);
}
