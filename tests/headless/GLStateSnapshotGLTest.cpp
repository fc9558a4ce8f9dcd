/*
 * Checks that a state snapshot notices one GL change at a time and names it correctly. A table
 * pairs each change with the call that undoes it, and a parameterised test runs the pairs one by
 * one. The fixture creates the GL objects, then captures a baseline. The test applies a change,
 * compares a new capture with that baseline, reverts, and compares again. Two further tests cover
 * what a capture does to the active texture unit and how a difference is worded.
 */
#include "GLStateSnapshot.h"
#include "GLTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::DescribeDifferences;
using headless::GLStateSnapshot;

// One GL object of each kind a binding in the snapshot can name.
struct BindableObjects {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    GLuint program = 0;
    GLuint sampler = 0;
    GLuint renderbuffer = 0;
    // The baseline, captured at the end of SetUp. It is also where the viewport and scissor box
    // are restored from.
    GLStateSnapshot initial;
};

// The null length array tells GL that the source ends at its terminating zero. The caller owns the
// returned shader.
GLuint CompileShader(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// glUseProgram accepts only a linked program.
GLuint LinkTrivialProgram() {
    const GLuint vertex = CompileShader(
        GL_VERTEX_SHADER, "#version 410 core\nvoid main() { gl_Position = vec4(0.0); }\n");
    const GLuint fragment =
        CompileShader(GL_FRAGMENT_SHADER,
                      "#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here. GL frees it once the program that holds
    // it is deleted, so the caller has just the program to clean up.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// One row of the table. revert has to bring back exactly the value held in the baseline, because
// the test compares with the baseline a second time.
struct StateChange {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    // The field as DescribeDifferences names it.
    const char* field;
    // Takes the objects as an argument because the table is built before any fixture has generated
    // a GL name.
    std::function<void(const BindableObjects&)> apply;
    std::function<void(const BindableObjects&)> revert;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const StateChange& c, std::ostream* out) {
    *out << c.name;
}

class GLStateSnapshotGLTest : public testsupport::GLTest,
                              public ::testing::WithParamInterface<StateChange> {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A fatal failure in the base class only returns from its own SetUp, so it has to be
        // checked here before any GL call is made.
        if (HasFatalFailure())
            return;
        glGenFramebuffers(1, &objects.framebuffer);
        glGenTextures(1, &objects.texture);
        glGenVertexArrays(1, &objects.vertexArray);
        glGenBuffers(1, &objects.buffer);
        objects.program = LinkTrivialProgram();
        glGenSamplers(1, &objects.sampler);
        glGenRenderbuffers(1, &objects.renderbuffer);
        // Names exist only once bound.
        glBindTexture(GL_TEXTURE_2D, objects.texture);
        // The texture must be off unit 0 again before the capture. Otherwise the baseline would
        // already hold it, and the TextureOnUnit0 case would find no difference.
        glBindTexture(GL_TEXTURE_2D, 0);
        // Comes last, so that nothing done while creating the objects can show up as a difference
        // later.
        objects.initial = GLStateSnapshot::Capture();
    }

    // Deletes the objects before the base class's TearDown, the reverse of the order in SetUp.
    void TearDown() override {
        glDeleteFramebuffers(1, &objects.framebuffer);
        glDeleteTextures(1, &objects.texture);
        glDeleteVertexArrays(1, &objects.vertexArray);
        glDeleteBuffers(1, &objects.buffer);
        glDeleteProgram(objects.program);
        glDeleteSamplers(1, &objects.sampler);
        glDeleteRenderbuffers(1, &objects.renderbuffer);
        GLTest::TearDown();
    }

    BindableObjects objects;
};

// Exactly one difference is demanded, so a change that leaks into a second field fails just as one
// that goes unnoticed does.
TEST_P(GLStateSnapshotGLTest, NamesExactlyTheChangedFieldAndNothingOnceReverted) {
    const StateChange& change = GetParam();
    change.apply(objects);
    const std::vector<std::string> differences =
        DescribeDifferences(objects.initial, GLStateSnapshot::Capture());
    // Reverts before the checks, since a failing ASSERT leaves the function at once and would skip
    // it.
    change.revert(objects);

    // Fatal because the next line reads the first element.
    ASSERT_EQ(differences.size(), 1u) << ::testing::PrintToString(differences);
    // rfind with position 0 can match only at the start, so 0 means the text begins with the
    // field's name. The colon matters: "blend: " does not match "blend source rgb: ...", while
    // "blend" alone would.
    EXPECT_EQ(differences[0].rfind(std::string(change.field) + ": ", 0), 0u) << differences[0];
    EXPECT_TRUE(DescribeDifferences(objects.initial, GLStateSnapshot::Capture()).empty());
}

void SetBlendFunctions(GLenum sourceRgb, GLenum destinationRgb, GLenum sourceAlpha,
                       GLenum destinationAlpha) {
    glBlendFuncSeparate(sourceRgb, destinationRgb, sourceAlpha, destinationAlpha);
}

// GL's initial factors. Each blend function case changes one of these four arguments and keeps the
// other three, so that one field differs.
void DefaultBlendFunctions(const BindableObjects&) {
    SetBlendFunctions(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
}

// The initial viewport follows the size of the window the context was first attached to, so it is
// taken from the baseline and not written as a constant.
void RestoreViewport(const BindableObjects& objects) {
    const auto& v = objects.initial.viewport;
    glViewport(v[0], v[1], v[2], v[3]);
}

// Like the viewport, the initial scissor box depends on the window's size.
void RestoreScissorBox(const BindableObjects& objects) {
    const auto& box = objects.initial.scissorBox;
    glScissor(box[0], box[1], box[2], box[3]);
}

// Only builds the closure, which keeps its own copy of the capability. No GL call happens until
// the test runs it, so the table can be initialised without a context.
std::function<void(const BindableObjects&)> Enable(GLenum capability) {
    return [capability](const BindableObjects&) {
        glEnable(capability);
    };
}

std::function<void(const BindableObjects&)> Disable(GLenum capability) {
    return [capability](const BindableObjects&) {
        glDisable(capability);
    };
}

// Each apply must set something other than the baseline value, or the list of differences stays
// empty. The reverts with constants rely on the baseline holding GL's initial values.
const StateChange stateChanges[] = {
    {"DrawFramebuffer", "draw framebuffer",
     [](const BindableObjects& o) { glBindFramebuffer(GL_DRAW_FRAMEBUFFER, o.framebuffer); },
     [](const BindableObjects&) {
         // The draw and read bindings are changed separately. GL_FRAMEBUFFER would set both, and
         // the case would report two differences.
         glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
     }},
    {"ReadFramebuffer", "read framebuffer",
     [](const BindableObjects& o) { glBindFramebuffer(GL_READ_FRAMEBUFFER, o.framebuffer); },
     [](const BindableObjects&) {
         glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
     }},
    {"Viewport", "viewport", [](const BindableObjects&) { glViewport(1, 2, 3, 4); },
     RestoreViewport},
    {"Program", "program", [](const BindableObjects& o) { glUseProgram(o.program); },
     [](const BindableObjects&) {
         glUseProgram(0);
     }},
    {"ActiveTextureUnit", "active texture unit",
     [](const BindableObjects&) { glActiveTexture(GL_TEXTURE3); },
     [](const BindableObjects&) {
         glActiveTexture(GL_TEXTURE0);
     }},
    {"TextureOnUnit0", "2D texture on unit 0",
     [](const BindableObjects& o) { glBindTexture(GL_TEXTURE_2D, o.texture); },
     [](const BindableObjects&) {
         // Neither half of this case selects a unit: it relies on unit 0 being active, as the
         // other cases leave it.
         glBindTexture(GL_TEXTURE_2D, 0);
     }},
    {"TextureOnUnit15", "2D texture on unit 15",
     [](const BindableObjects& o) {
         // glBindTexture acts on the active unit, so unit 15 has to be selected first.
         glActiveTexture(GL_TEXTURE15);
         glBindTexture(GL_TEXTURE_2D, o.texture);
         // Back to unit 0, or the active texture unit would be reported as a second difference.
         glActiveTexture(GL_TEXTURE0);
     },
     [](const BindableObjects&) {
         glActiveTexture(GL_TEXTURE15);
         glBindTexture(GL_TEXTURE_2D, 0);
         // Without this the comparison after the revert would still find unit 15 active.
         glActiveTexture(GL_TEXTURE0);
     }},
    {"VertexArray", "vertex array",
     [](const BindableObjects& o) { glBindVertexArray(o.vertexArray); },
     [](const BindableObjects&) {
         glBindVertexArray(0);
     }},
    {"ArrayBuffer", "array buffer",
     [](const BindableObjects& o) { glBindBuffer(GL_ARRAY_BUFFER, o.buffer); },
     [](const BindableObjects&) {
         glBindBuffer(GL_ARRAY_BUFFER, 0);
     }},
    {"SamplerOnUnit9", "sampler on unit 9",
     [](const BindableObjects& o) { glBindSampler(9, o.sampler); },
     [](const BindableObjects&) {
         // Samplers are bound by plain unit index, 9 and not GL_TEXTURE9, so the active unit need
         // not move.
         glBindSampler(9, 0);
     }},
    {"UniformBuffer", "uniform buffer",
     [](const BindableObjects& o) { glBindBuffer(GL_UNIFORM_BUFFER, o.buffer); },
     [](const BindableObjects&) {
         // The buffer is the one used in the ArrayBuffer case. A buffer object can be bound to
         // either target, and each target has its own binding.
         glBindBuffer(GL_UNIFORM_BUFFER, 0);
     }},
    {"Renderbuffer", "renderbuffer",
     [](const BindableObjects& o) { glBindRenderbuffer(GL_RENDERBUFFER, o.renderbuffer); },
     [](const BindableObjects&) {
         glBindRenderbuffer(GL_RENDERBUFFER, 0);
     }},
    {"UnpackAlignment", "unpack alignment",
     [](const BindableObjects&) { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); },
     [](const BindableObjects&) {
         // 4 is GL's initial alignment for unpacking as well as packing.
         glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
     }},
    {"PackAlignment", "pack alignment",
     [](const BindableObjects&) { glPixelStorei(GL_PACK_ALIGNMENT, 8); },
     [](const BindableObjects&) {
         glPixelStorei(GL_PACK_ALIGNMENT, 4);
     }},
    {"ClearColour", "clear colour",
     [](const BindableObjects&) { glClearColor(0.25f, 0.0f, 0.0f, 1.0f); },
     [](const BindableObjects&) {
         // All zero is GL's initial clear colour. The case changes red and alpha together, yet
         // expects one difference, because the four channels form one field.
         glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
     }},
    {"Blend", "blend", Enable(GL_BLEND), Disable(GL_BLEND)},
    {"BlendSourceRgb", "blend source rgb",
     [](const BindableObjects&) { SetBlendFunctions(GL_SRC_ALPHA, GL_ZERO, GL_ONE, GL_ZERO); },
     DefaultBlendFunctions},
    {"BlendDestinationRgb", "blend destination rgb",
     [](const BindableObjects&) { SetBlendFunctions(GL_ONE, GL_ONE, GL_ONE, GL_ZERO); },
     DefaultBlendFunctions},
    {"BlendSourceAlpha", "blend source alpha",
     [](const BindableObjects&) { SetBlendFunctions(GL_ONE, GL_ZERO, GL_ZERO, GL_ZERO); },
     DefaultBlendFunctions},
    {"BlendDestinationAlpha", "blend destination alpha",
     [](const BindableObjects&) {
         // Only the last argument departs from the defaults.
         SetBlendFunctions(GL_ONE, GL_ZERO, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
     },
     DefaultBlendFunctions},
    {"BlendEquationRgb", "blend equation rgb",
     [](const BindableObjects&) { glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_FUNC_ADD); },
     [](const BindableObjects&) {
         // Sets the colour and alpha equations together. That suits the revert, since both start
         // as GL_FUNC_ADD, but applying the change needs the separate call.
         glBlendEquation(GL_FUNC_ADD);
     }},
    {"BlendEquationAlpha", "blend equation alpha",
     [](const BindableObjects&) { glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX); },
     [](const BindableObjects&) {
         glBlendEquation(GL_FUNC_ADD);
     }},
    {"DepthTest", "depth test", Enable(GL_DEPTH_TEST), Disable(GL_DEPTH_TEST)},
    {"DepthFunction", "depth function", [](const BindableObjects&) { glDepthFunc(GL_ALWAYS); },
     [](const BindableObjects&) {
         glDepthFunc(GL_LESS);
     }},
    {"DepthMask", "depth mask", [](const BindableObjects&) { glDepthMask(GL_FALSE); },
     [](const BindableObjects&) {
         // Depth writes start enabled, so the change is to turn them off.
         glDepthMask(GL_TRUE);
     }},
    {"ScissorTest", "scissor test", Enable(GL_SCISSOR_TEST), Disable(GL_SCISSOR_TEST)},
    {"ScissorBox", "scissor box", [](const BindableObjects&) { glScissor(1, 2, 3, 4); },
     RestoreScissorBox},
    {"StencilTest", "stencil test", Enable(GL_STENCIL_TEST), Disable(GL_STENCIL_TEST)},
    {"CullFace", "cull face", Enable(GL_CULL_FACE), Disable(GL_CULL_FACE)},
    {"CullFaceMode", "cull face mode", [](const BindableObjects&) { glCullFace(GL_FRONT); },
     [](const BindableObjects&) {
         glCullFace(GL_BACK);
     }},
    {"ColourMask", "colour mask",
     [](const BindableObjects&) { glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE); },
     [](const BindableObjects&) {
         // As with the clear colour, the four channels are one field: masking green alone gives
         // one difference.
         glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
     }},
    {"FramebufferSrgb", "framebuffer sRGB", Enable(GL_FRAMEBUFFER_SRGB),
     Disable(GL_FRAMEBUFFER_SRGB)},
    {"RasterizerDiscard", "rasterizer discard", Enable(GL_RASTERIZER_DISCARD),
     Disable(GL_RASTERIZER_DISCARD)},
};

INSTANTIATE_TEST_SUITE_P(EachKindOfChange, GLStateSnapshotGLTest, ::testing::ValuesIn(stateChanges),
                         [](const ::testing::TestParamInfo<StateChange>& info) {
                             // Shows the row's own name in the test listing in place of an index.
                             return info.param.name;
                         });

using GLStateSnapshotCaptureGLTest = testsupport::GLTest;

// A 2D texture binding is queried through the active unit, so looking at several units means
// moving it. Unit 7 is used because a capture that simply went back to unit 0 would pass with the
// default.
TEST_F(GLStateSnapshotCaptureGLTest, LeavesTheActiveUnitWhereItWas) {
    glActiveTexture(GL_TEXTURE7);
    const GLStateSnapshot snapshot = GLStateSnapshot::Capture();
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // The real unit has been read by now, so the default can be restored before the checks.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(active, GL_TEXTURE7);
    // The snapshot keeps the GL enum, not the index 7.
    EXPECT_EQ(snapshot.activeTexture, GL_TEXTURE7);
}

// Edits a copy of the snapshot, so no GL state changes and nothing needs restoring.
TEST_F(GLStateSnapshotCaptureGLTest, DifferenceReadsAsNameBeforeAndAfter) {
    const GLStateSnapshot before = GLStateSnapshot::Capture();
    GLStateSnapshot after = before;
    after.blend = true;
    after.viewport = {0, 0, 31, 17};
    after.blendSourceRgb = GL_SRC_ALPHA;
    // The starting viewport depends on the context, so its text is built from the captured
    // numbers.
    const std::string viewportBefore =
        std::to_string(before.viewport[0]) + " " + std::to_string(before.viewport[1]) + " " +
        std::to_string(before.viewport[2]) + " " + std::to_string(before.viewport[3]);
    // The order counts: viewport comes before blend although blend was assigned first. Switches
    // read as on or off, and enums as four hexadecimal digits, so GL_ONE is 0x0001 and
    // GL_SRC_ALPHA is 0x0302.
    const std::vector<std::string> expected = {
        "viewport: " + viewportBefore + " -> 0 0 31 17",
        "blend: off -> on",
        "blend source rgb: 0x0001 -> 0x0302",
    };
    EXPECT_EQ(DescribeDifferences(before, after), expected);
}

} // namespace
