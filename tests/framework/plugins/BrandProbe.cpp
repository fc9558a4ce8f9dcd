// An effect that uses the brand kit: three text lines and a logo of its own, bound through the
// brand hooks on the program the framework hands it and unbound after the draw.
#include "FXBase.h"
#include "FrameworkParams.h"
#include "FrameworkTestGlsl.h"
#include "FrameworkTestPlugins.h"
#include "ParamRange.h"
#include "PluginIdentity.h"
#include "ScopedBindings.h"

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace frameworktest {
namespace {

// The widest line takes 3 x 16 = 48 of these 64 columns. A line wider than four line heights would
// run over into the next row of the text bitmap.
constexpr int TextWidth = 64;
constexpr int LineRows = 16;
constexpr int TextLines = 3;
// 32 over 16 is the aspect of 2 that the Aspect parameter starts with.
constexpr int LogoWidth = 32;
constexpr int LogoHeight = 16;
// Units the effect pass leaves to effects.
constexpr GLuint TextUnit = 2;
constexpr GLuint LogoUnit = 7;

// Expects tightly packed rows. Those passed here are 64 and 128 bytes long, multiples of four, so
// GL's default unpack alignment adds no padding. Without mipmaps both filters are nearest, which
// keeps the text's hard edges.
GLuint MakeTexture(GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                   const void* pixels, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ffglex::Scoped2DTextureBinding binding(texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmaps ? GL_LINEAR : GL_NEAREST);
    // Set in both cases: GL's default minifying filter wants mipmaps, and a texture with level 0
    // alone would be incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    if (mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

// Leaves unit 0 active, whichever was active before. Texture 0 unbinds the unit.
void BindOnUnit(GLuint unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
}

// The textures live from OnInitialiseGL to OnReleaseGL. For a draw, OnBrandUniforms binds them and
// fills the uniforms, and OnAfterBrand clears the same two units.
class BrandProbe : public FXBase {
public:
    BrandProbe() {
        // Value() uses BrandParameter as an index into Params(), so the parameters must be added
        // in the order of that enum.
        AddParam(ffglqs::ParamRange::Make("Logo", 1.0f, {0.0f, 1.0f}));
        AddParam(ffglqs::ParamRange::Make("Placement", 2.0f, {0.0f, 6.0f}));
        AddParam(ffglqs::ParamRange::Make("Aspect", 2.0f, {0.05f, 40.0f}));
        AddParam(ffglqs::ParamRange::Make("Logo_Size", 1.0f, {0.0f, 2.0f}));
        AddParam(ffglqs::ParamRange::Make("Opacity", 1.0f, {0.0f, 1.0f}));
        AddParam(ffglqs::ParamRange::Make("Text_Line", -1.0f, {-1.0f, 15.0f}));
        AddParam(ffglqs::ParamRange::Make("Lines", 2.0f, {0.0f, 16.0f}));
        EnableBrand();
        SetupEffect(glsl::brand_probe, fx::Relighting::None, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }

    FFResult OnInitialiseGL() override {
        if (FXBase::OnInitialiseGL() != FF_SUCCESS)
            return FF_FAIL;
        // Line k fills the first 16 x width pixels of its band of rows.
        std::vector<uint8_t> text(TextWidth * LineRows * TextLines, 0);
        for (int line = 0; line < TextLines; ++line)
            for (int row = 0; row < LineRows; ++row)
                for (int x = 0; x < LineRows * static_cast<int>(BrandLineWidths[line]); ++x)
                    text[(line * LineRows + row) * TextWidth + x] = 255;
        textTexture =
            MakeTexture(GL_R8, TextWidth, LineRows * TextLines, GL_RED, text.data(), false);
        // The first rows are the logo's top: red above, blue below, premultiplied and opaque.
        std::vector<uint8_t> logo;
        for (int row = 0; row < LogoHeight; ++row)
            for (int x = 0; x < LogoWidth; ++x) {
                const bool top = row < LogoHeight / 2;
                logo.insert(logo.end(), {static_cast<uint8_t>(top ? 255 : 0), 0,
                                         static_cast<uint8_t>(top ? 0 : 255), 255});
            }
        logoTexture = MakeTexture(GL_RGBA8, LogoWidth, LogoHeight, GL_RGBA, logo.data(), true);
        return FF_SUCCESS;
    }

    // glDeleteTextures ignores the name 0, so clearing the names makes a repeated release
    // harmless. Clearing brandProgram forces a new lookup after the next initialisation, when GL
    // may give the same program name to a program with other locations.
    void OnReleaseGL() override {
        FXBase::OnReleaseGL();
        glDeleteTextures(1, &textTexture);
        glDeleteTextures(1, &logoTexture);
        textTexture = 0;
        logoTexture = 0;
        brandProgram = 0;
    }

protected:
    // Set on the program named here, not on whichever is in use: a wrong name shows no brand.
    void OnBrandUniforms(unsigned int program) override {
        // Locations belong to one linked program, so they are looked up again only when the
        // program changes.
        if (program != brandProgram)
            FindLocations(program);
        std::array<float, 4 * TextLines> rows{};
        for (int line = 0; line < TextLines; ++line) {
            const float bottom = static_cast<float>(line) / TextLines;
            const float top = static_cast<float>(line + 1) / TextLines;
            const float usedWidth = BrandLineWidths[line] * LineRows / TextWidth;
            rows[4 * line + 0] = usedWidth;
            rows[4 * line + 1] = top;
            rows[4 * line + 2] = bottom;
            rows[4 * line + 3] = BrandLineWidths[line];
        }
        BindOnUnit(TextUnit, textTexture);
        BindOnUnit(LogoUnit, logoTexture);
        // A sampler takes the unit's number, not GL_TEXTURE0 plus it and not the texture's name.
        glProgramUniform1i(program, locations.text, static_cast<GLint>(TextUnit));
        glProgramUniform4fv(program, locations.rows, TextLines, rows.data());
        // The cast drops the fraction: a host value of 2.9 puts two lines in use.
        glProgramUniform1i(program, locations.lines, static_cast<GLint>(Value(BrandLines)));
        glProgramUniform1i(program, locations.logo, static_cast<GLint>(LogoUnit));
        // Aspect goes before placement here, the reverse of their order as parameters; the shader
        // finds placement in z.
        glProgramUniform4f(program, locations.logoInfo, Value(BrandLogo), Value(BrandAspect),
                           Value(BrandPlacement), Value(BrandOpacity));
        glProgramUniform4f(program, locations.logoPos, 0.0f, 0.0f, Value(BrandSize),
                           static_cast<float>(LogoHeight));
    }

    void OnAfterBrand() override {
        BindOnUnit(TextUnit, 0);
        BindOnUnit(LogoUnit, 0);
    }

private:
    struct Locations {
        GLint text, rows, lines, logo, logoInfo, logoPos;
    };

    float Value(BrandParameter parameter) const { return Params()[parameter]->HostValue(); }

    // The initialisers follow the field order of Locations. All fields are GLint, so a swapped
    // pair would still compile. A name the program does not use yields -1, which the
    // glProgramUniform calls silently ignore.
    void FindLocations(GLuint program) {
        brandProgram = program;
        locations = Locations{glGetUniformLocation(program, "brandTex"),
                              glGetUniformLocation(program, "brandRow"),
                              glGetUniformLocation(program, "brandLines"),
                              glGetUniformLocation(program, "brandLogo"),
                              glGetUniformLocation(program, "brandLogoInfo"),
                              glGetUniformLocation(program, "brandLogoPos")};
    }

    GLuint textTexture = 0;
    GLuint logoTexture = 0;
    // The program that locations was filled from; 0 means none yet.
    GLuint brandProgram = 0;
    Locations locations{};
};

const PluginRegistration registration{PluginDescriptor{"TFBR", "Brand", "", "", 1, 0},
                                      &CreateEffectInstance<BrandProbe>};

} // namespace
} // namespace frameworktest
