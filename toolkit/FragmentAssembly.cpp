/*
 * Puts a shader's text together by plain concatenation, in an order GLSL depends on: a name has to
 * be declared before it is used, so the body comes last and can use everything before it. The
 * parameter list is walked slot by slot through UniformSlotAt, whose answer gives both the GLSL
 * type and the number of parameters covered.
 */
#include "FragmentAssembly.h"

#include "ParamUniformLayout.h"
#include "Plugin.h"
#include "ToolkitGlsl.h"

#include <map>

namespace ffglqs {

namespace {

void AppendDeclaration(std::string& source, std::string_view type, const std::string& name) {
    source.append("uniform ").append(type).append(" ").append(name).append(";\n");
}

void AppendParamDeclarations(std::string& source, const ParamList& params) {
    for (size_t i = 0; i < params.size();) {
        const UniformSlot slot = UniformSlotAt(params, i);
        const std::string& name = params[i]->Name();
        switch (slot.shape) {
        case UniformShape::RgbColour:
            AppendDeclaration(source, "vec3", name);
            break;
        case UniformShape::HsbaColour:
            AppendDeclaration(source, "vec4", name);
            break;
        case UniformShape::Bool:
            AppendDeclaration(source, "bool", name);
            break;
        case UniformShape::Float:
            AppendDeclaration(source, "float", name);
            break;
        case UniformShape::None:
            break;
        }
        // A colour group gets one vector named after its first parameter, and this step jumps over
        // the rest of the group. A count of 0 would make the loop endless.
        i += slot.paramCount;
    }
}

} // namespace

std::string_view SnippetSource(Snippet snippet) {
    switch (snippet) {
    case SnippetRandom:
        return glsl::snippet_random;
    case SnippetMap:
        return glsl::snippet_map;
    case SnippetNoise:
        return glsl::snippet_noise;
    }
    // Reached for a value outside the enumerators; appending the empty view adds nothing.
    return {};
}

const SnippetSet& SnippetDependencies(Snippet snippet) {
    static const std::map<Snippet, SnippetSet> dependencies = {{SnippetNoise, {}}};
    // Static, because the function returns a reference that must outlive the call.
    static const SnippetSet none;
    const auto found = dependencies.find(snippet);
    return found != dependencies.end() ? found->second : none;
}

std::string AssembleFragmentSource(const Plugin& plugin, std::string_view body) {
    std::string source = plugin.FragmentHeader();
    AppendParamDeclarations(source, plugin.Params());
    for (Snippet snippet : plugin.RequiredSnippets())
        source.append(SnippetSource(snippet));
    source.append(body);
    return source;
}

} // namespace ffglqs
