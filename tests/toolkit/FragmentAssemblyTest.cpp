// Fragment source assembly: parameter declarations and snippets; no GL.
#include "ffglqs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ffglqs::Param;

// What AssembleFragmentSource writes between the header and the body.
std::string Declarations(const ffglqs::Plugin& plugin) {
    // A body that is easy to recognise marks where the generated part ends; the 6 below is its
    // length.
    const std::string assembled = ffglqs::AssembleFragmentSource(plugin, "<body>");
    const std::string& header = plugin.FragmentHeader();
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(assembled.compare(0, header.size(), header), 0);
    EXPECT_EQ(assembled.substr(assembled.size() - 6), "<body>");
    return assembled.substr(header.size(), assembled.size() - header.size() - 6);
}

// The expected text is the complete block of declarations, so a missing, extra or reordered
// uniform fails the case.
struct DeclarationCase {
    const char* what;
    std::function<void(ffglqs::Plugin&)> addParams;
    const char* expected;
};

TEST(ParamDeclarations, OneUniformPerParameterOrGroup) {
    const DeclarationCase cases[] = {
        {"colour, bool, spectrum, range",
         [](ffglqs::Plugin& p) {
             // The colour becomes one vec3 under its group name. The spectrum parameter gets no
             // line at all, and its neighbours close up around it.
             p.AddColourRgb("tint");
             p.AddParam(ffglqs::ParamBool::Make("invert", true));
             p.AddParam(ffglqs::ParamFFT::Make("spectrum", 8));
             p.AddParam(ffglqs::ParamRange::Make("gain", 1.0f, {0.0f, 4.0f}));
         },
         "uniform vec3 tint;\nuniform bool invert;\nuniform float gain;\n"},
        {"red and green without blue",
         [](ffglqs::Plugin& p) {
             // Without a blue to complete the group, each component stays a float under its own
             // name.
             p.AddParam(Param::Make("r", FF_TYPE_RED, 0.5f));
             p.AddParam(Param::Make("g", FF_TYPE_GREEN, 0.5f));
         },
         "uniform float r;\nuniform float g;\n"},
        {"rgb interrupted by another parameter",
         [](ffglqs::Plugin& p) {
             p.AddParam(Param::Make("r", FF_TYPE_RED, 0.5f));
             // Red, green and blue must follow one another directly. This parameter breaks the
             // run, so all four are declared one by one in the order they were added.
             p.AddParam(Param::Make("between", 0.5f));
             p.AddParam(Param::Make("g", FF_TYPE_GREEN, 0.5f));
             p.AddParam(Param::Make("b", FF_TYPE_BLUE, 0.5f));
         },
         "uniform float r;\nuniform float between;\nuniform float g;\nuniform float b;\n"},
        {"hsba group then an incomplete one",
         [](ffglqs::Plugin& p) {
             // The complete group ends with its own four components: the hue and saturation added
             // next neither join it nor form a group themselves.
             p.AddColourHsba("paint");
             p.AddParam(Param::Make("h", FF_TYPE_HUE, 0.0f));
             p.AddParam(Param::Make("s", FF_TYPE_SATURATION, 0.0f));
         },
         "uniform vec4 paint;\nuniform float h;\nuniform float s;\n"},
        {"events, options, texts and integers",
         [](ffglqs::Plugin& p) {
             // Events and triggers are declared as bool. The rest are float, including the text
             // and the file, whose content a float cannot carry, and the range made from an
             // integer default.
             p.AddParam(ffglqs::ParamEvent::Make("held"));
             p.AddParam(ffglqs::ParamTrigger::Make("fire"));
             p.AddParam(ffglqs::ParamOption::Make("mode", {{"a", 0.0f}, {"b", 1.0f}}));
             p.AddParam(ffglqs::ParamText::Make("caption"));
             p.AddParam(ffglqs::ParamFile::Make("image", {}, ""));
             p.AddParam(ffglqs::ParamRange::Make("count", 3, {0.0f, 9.0f}));
         },
         "uniform bool held;\nuniform bool fire;\nuniform float mode;\nuniform float caption;\n"
         "uniform float image;\nuniform float count;\n"},
    };
    for (const DeclarationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh plugin for each case, so that no parameters carry over.
        ffglqs::Effect plugin(false);
        c.addParams(plugin);
        EXPECT_EQ(Declarations(plugin), c.expected);
    }
}

TEST(ParamDeclarations, MixerDeclaresItsMixValue) {
    ffglqs::Mixer mixer(false);
    // The test adds no parameter; the mixer brings this one itself.
    EXPECT_EQ(Declarations(mixer), "uniform float mixVal;\n");
}

TEST(Snippets, IncludedOnceEachInAscendingOrder) {
    ffglqs::Effect plugin(false);
    plugin.AddParam(Param::Make("amount", 0.5f));
    // Requested out of order and with one snippet named twice, to show that neither the order nor
    // the number of requests matters.
    plugin.RequireSnippet(ffglqs::SnippetNoise);
    plugin.RequireSnippets({ffglqs::SnippetMap, ffglqs::SnippetRandom});
    plugin.RequireSnippet(ffglqs::SnippetMap);

    // GLSL needs a name declared before its use: with uniforms first, then snippets, then the
    // body, the body can use both.
    const std::string expected = plugin.FragmentHeader() + "uniform float amount;\n" +
                                 std::string(ffglqs::SnippetSource(ffglqs::SnippetRandom)) +
                                 std::string(ffglqs::SnippetSource(ffglqs::SnippetMap)) +
                                 std::string(ffglqs::SnippetSource(ffglqs::SnippetNoise)) +
                                 "void main() {}";
    EXPECT_EQ(ffglqs::AssembleFragmentSource(plugin, "void main() {}"), expected);
}

TEST(Snippets, NoiseBringsNothingElse) {
    ffglqs::Effect plugin(false);
    plugin.RequireSnippet(ffglqs::SnippetNoise);
    // The set holds exactly what was asked for, so no dependency was added behind the caller's
    // back.
    EXPECT_EQ(plugin.RequiredSnippets(), ffglqs::SnippetSet{ffglqs::SnippetNoise});
    EXPECT_TRUE(ffglqs::SnippetDependencies(ffglqs::SnippetNoise).empty());
}

TEST(Assembly, ParametersAddedLaterAppearInTheNextAssembly) {
    ffglqs::Effect plugin(false);
    // Assembling once before the parameter exists shows that the declarations are gathered anew
    // each time; a text kept from this call would lack "late".
    EXPECT_EQ(Declarations(plugin), "");
    plugin.AddParam(Param::Make("late", 0.5f));
    EXPECT_EQ(Declarations(plugin), "uniform float late;\n");
}

} // namespace
