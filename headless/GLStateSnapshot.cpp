/*
 * Reads a fixed set of GL state values into a plain struct and turns two such structs into
 * readable lines. Capture queries the context current on the calling thread, so one must be
 * current, with its GL functions loaded, before it runs; DescribeDifferences touches no GL and
 * works on the stored values alone. Comparisons go through DifferenceList, which keeps just the
 * pairs that differ, formatted by the Text overload for their type or by EnumText. A field added
 * to the struct needs a line in both functions: without the first it stays at its default, without
 * the second a change goes unreported.
 */
#include "GLStateSnapshot.h"

#include "GLInteger.h"

#include <cstdio>
#include <sstream>

namespace headless {
namespace {

// The name must be a state of at most four integers, such as GL_VIEWPORT: glGetIntegerv writes as
// many values as the state has and knows nothing of the array's size.
std::array<GLint, 4> Integers4(GLenum name) {
    std::array<GLint, 4> values{};
    glGetIntegerv(name, values.data());
    return values;
}

bool Enabled(GLenum capability) {
    return glIsEnabled(capability) == GL_TRUE;
}

bool Boolean(GLenum name) {
    GLboolean value = GL_FALSE;
    glGetBooleanv(name, &value);
    return value == GL_TRUE;
}

std::string Text(GLint value) {
    return std::to_string(value);
}

// Without this overload a bool would be promoted to GLint and print as 1 or 0.
std::string Text(bool value) {
    return value ? "on" : "off";
}

// Six significant digits without trailing zeros: 0.5 gives "0.5" and 1.0 gives "1". Two values
// that differ only beyond those digits still count as different in Compare, yet print alike.
std::string Text(GLfloat value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// At least four hex digits, as GL headers write their constants: 1 becomes "0x0001" and 0x8006
// stays "0x8006".
std::string EnumText(GLint value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

// Joins the elements with spaces, so a viewport reads "0 0 640 480" and a colour mask "on on on
// off". It has to stand after the single-value overloads: for built-in types a template finds just
// the functions declared before it.
template <typename T> std::string Text(const std::array<T, 4>& values) {
    std::ostringstream text;
    for (size_t i = 0; i < values.size(); ++i)
        text << (i == 0 ? "" : " ") << Text(values[i]);
    return text.str();
}

class DifferenceList {
public:
    template <typename T> void Compare(const std::string& name, const T& before, const T& after) {
        if (before != after)
            Add(name, Text(before), Text(after));
    }
    // Enums are stored as GLint like object names, so overloading cannot tell them apart; the
    // caller picks hex by calling this instead of Compare.
    void CompareEnum(const std::string& name, GLint before, GLint after) {
        if (before != after)
            Add(name, EnumText(before), EnumText(after));
    }
    // Moves the lines out, so it is the last call made on a list.
    std::vector<std::string> Take() { return std::move(lines); }

private:
    void Add(const std::string& name, const std::string& before, const std::string& after) {
        lines.push_back(name + ": " + before + " -> " + after);
    }

    std::vector<std::string> lines;
};

} // namespace

GLStateSnapshot GLStateSnapshot::Capture() {
    GLStateSnapshot state;
    state.drawFramebuffer = GLInteger(GL_DRAW_FRAMEBUFFER_BINDING);
    state.readFramebuffer = GLInteger(GL_READ_FRAMEBUFFER_BINDING);
    state.viewport = Integers4(GL_VIEWPORT);
    state.program = GLInteger(GL_CURRENT_PROGRAM);
    state.activeTexture = GLInteger(GL_ACTIVE_TEXTURE);
    // Texture and sampler bindings belong to a unit, and the queries answer for the active one, so
    // each unit is selected in turn. activeTexture has to be read before this loop; afterwards it
    // would record the last unit visited.
    for (int unit = 0; unit < TextureUnitCount; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        state.textureBinding2D[unit] = GLInteger(GL_TEXTURE_BINDING_2D);
        state.samplerBinding[unit] = GLInteger(GL_SAMPLER_BINDING);
    }
    glActiveTexture(static_cast<GLenum>(state.activeTexture));
    state.vertexArray = GLInteger(GL_VERTEX_ARRAY_BINDING);
    state.arrayBuffer = GLInteger(GL_ARRAY_BUFFER_BINDING);
    // The general binding point only; the indexed ones that uniform blocks read from are not
    // captured.
    state.uniformBuffer = GLInteger(GL_UNIFORM_BUFFER_BINDING);
    state.renderbuffer = GLInteger(GL_RENDERBUFFER_BINDING);
    state.unpackAlignment = GLInteger(GL_UNPACK_ALIGNMENT);
    state.packAlignment = GLInteger(GL_PACK_ALIGNMENT);
    // Asked for as floats because an integer query would rescale the colour to the integer range.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, state.clearColour.data());
    // Blending can be set per draw buffer; these queries answer for draw buffer 0.
    state.blend = Enabled(GL_BLEND);
    state.blendSourceRgb = GLInteger(GL_BLEND_SRC_RGB);
    state.blendDestinationRgb = GLInteger(GL_BLEND_DST_RGB);
    state.blendSourceAlpha = GLInteger(GL_BLEND_SRC_ALPHA);
    state.blendDestinationAlpha = GLInteger(GL_BLEND_DST_ALPHA);
    state.blendEquationRgb = GLInteger(GL_BLEND_EQUATION_RGB);
    state.blendEquationAlpha = GLInteger(GL_BLEND_EQUATION_ALPHA);
    state.depthTest = Enabled(GL_DEPTH_TEST);
    state.depthFunction = GLInteger(GL_DEPTH_FUNC);
    state.depthMask = Boolean(GL_DEPTH_WRITEMASK);
    state.scissorTest = Enabled(GL_SCISSOR_TEST);
    state.scissorBox = Integers4(GL_SCISSOR_BOX);
    state.stencilTest = Enabled(GL_STENCIL_TEST);
    state.cullFace = Enabled(GL_CULL_FACE);
    state.cullFaceMode = GLInteger(GL_CULL_FACE_MODE);
    // GL writes GLboolean, which is not the same type as bool, so the mask is read into a plain
    // array and converted one element at a time.
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    for (size_t i = 0; i < state.colourMask.size(); ++i)
        state.colourMask[i] = mask[i] == GL_TRUE;
    state.framebufferSrgb = Enabled(GL_FRAMEBUFFER_SRGB);
    state.rasterizerDiscard = Enabled(GL_RASTERIZER_DISCARD);
    return state;
}

// Lines come out in the order of the calls below. Names, sizes and rectangles are printed in
// decimal through Compare, GL constants in hex through CompareEnum.
std::vector<std::string> DescribeDifferences(const GLStateSnapshot& before,
                                             const GLStateSnapshot& after) {
    DifferenceList differences;
    differences.Compare("draw framebuffer", before.drawFramebuffer, after.drawFramebuffer);
    differences.Compare("read framebuffer", before.readFramebuffer, after.readFramebuffer);
    differences.Compare("viewport", before.viewport, after.viewport);
    differences.Compare("program", before.program, after.program);
    // The stored value is GL_TEXTURE0 plus the unit, not the unit itself: going from unit 0 to
    // unit 2 reads "0x84C0 -> 0x84C2", while the lines from the loop below name units by index.
    differences.CompareEnum("active texture unit", before.activeTexture, after.activeTexture);
    for (int unit = 0; unit < GLStateSnapshot::TextureUnitCount; ++unit) {
        differences.Compare("2D texture on unit " + std::to_string(unit),
                            before.textureBinding2D[unit], after.textureBinding2D[unit]);
        differences.Compare("sampler on unit " + std::to_string(unit), before.samplerBinding[unit],
                            after.samplerBinding[unit]);
    }
    differences.Compare("vertex array", before.vertexArray, after.vertexArray);
    differences.Compare("array buffer", before.arrayBuffer, after.arrayBuffer);
    differences.Compare("uniform buffer", before.uniformBuffer, after.uniformBuffer);
    differences.Compare("renderbuffer", before.renderbuffer, after.renderbuffer);
    differences.Compare("unpack alignment", before.unpackAlignment, after.unpackAlignment);
    differences.Compare("pack alignment", before.packAlignment, after.packAlignment);
    differences.Compare("clear colour", before.clearColour, after.clearColour);
    differences.Compare("blend", before.blend, after.blend);
    differences.CompareEnum("blend source rgb", before.blendSourceRgb, after.blendSourceRgb);
    differences.CompareEnum("blend destination rgb", before.blendDestinationRgb,
                            after.blendDestinationRgb);
    differences.CompareEnum("blend source alpha", before.blendSourceAlpha, after.blendSourceAlpha);
    differences.CompareEnum("blend destination alpha", before.blendDestinationAlpha,
                            after.blendDestinationAlpha);
    differences.CompareEnum("blend equation rgb", before.blendEquationRgb, after.blendEquationRgb);
    differences.CompareEnum("blend equation alpha", before.blendEquationAlpha,
                            after.blendEquationAlpha);
    differences.Compare("depth test", before.depthTest, after.depthTest);
    differences.CompareEnum("depth function", before.depthFunction, after.depthFunction);
    differences.Compare("depth mask", before.depthMask, after.depthMask);
    differences.Compare("scissor test", before.scissorTest, after.scissorTest);
    differences.Compare("scissor box", before.scissorBox, after.scissorBox);
    differences.Compare("stencil test", before.stencilTest, after.stencilTest);
    differences.Compare("cull face", before.cullFace, after.cullFace);
    differences.CompareEnum("cull face mode", before.cullFaceMode, after.cullFaceMode);
    differences.Compare("colour mask", before.colourMask, after.colourMask);
    differences.Compare("framebuffer sRGB", before.framebufferSrgb, after.framebufferSrgb);
    differences.Compare("rasterizer discard", before.rasterizerDiscard, after.rasterizerDiscard);
    return differences.Take();
}

} // namespace headless
