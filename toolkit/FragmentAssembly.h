// Building a plugin's fragment shader: the kind's header, one uniform declaration per parameter
// (or colour group), the GLSL snippets the plugin requires, then a body.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace ffglqs {

class Plugin;

// Optional GLSL helpers a plugin can ask for.
enum Snippet : int32_t {
    SnippetRandom = 0, // random(uvec2), random3(uvec3), random()
    SnippetMap = 1,    // map() overloads: remap into 0..1 or into another range, clamped
    SnippetNoise = 2,  // simplex3d(vec3), fractal_noise(vec3, vec4), random3(vec3)
};

using SnippetSet = std::set<Snippet>;

std::string_view SnippetSource(Snippet snippet);
// Snippets that a snippet's code calls and that come with it.
const SnippetSet& SnippetDependencies(Snippet snippet);

// The complete fragment source for body, assembled afresh from the plugin's current header,
// parameters and required snippets.
std::string AssembleFragmentSource(const Plugin& plugin, std::string_view body);

} // namespace ffglqs
