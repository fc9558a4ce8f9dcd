/*
 * Finds a sans-serif font through fontconfig, loads its file into memory and draws text with
 * stb_truetype. Find returns null when no usable font turns up, so labels can be left out rather
 * than fail the run. Width and Draw both decode the text with CodePoints and step through it by
 * advance plus kerning; the two must stay alike, or text measured to fit would be cut off or sit
 * off centre.
 */
#include "LabelFont.h"

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace ffglrender {
namespace {

std::string SansSerifFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    // TrueType outlines only: stb_truetype reads no bitmap fonts.
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    // Both substitutions have to be made before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The match is the nearest font, not a guaranteed TrueType one; stbtt_InitFont in Find has the
    // last word.
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        // The path belongs to match, so it is copied into file before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

// The code points of a UTF-8 text; a byte that starts no valid sequence stands for itself.
std::vector<int> CodePoints(const std::string& text) {
    std::vector<int> points;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the length. A continuation byte on its own falls
        // through to 1.
        const int length = byte < 0x80         ? 1
                           : byte >> 5 == 0x6  ? 2
                           : byte >> 4 == 0xE  ? 3
                           : byte >> 3 == 0x1E ? 4
                                               : 1;
        // A sequence cut short by the end of the text is taken byte by byte, which keeps the reads
        // below inside the string.
        if (length == 1 || i + length > text.size()) {
            points.push_back(byte);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte: 0x1F for length 2, 0x0F for 3, 0x07
        // for 4. The bytes C3 A9 give 3, then 3 * 64 + 41 = 233, which is é.
        int point = byte & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

} // namespace

std::unique_ptr<LabelFont> LabelFont::Find() {
    const std::string path = SansSerifFile();
    if (path.empty())
        return nullptr;
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    // A file that could not be opened has its fail bit set and is neither good nor at its end.
    if (!file.good() && !file.eof())
        return nullptr;
    std::unique_ptr<LabelFont> font(new LabelFont(std::move(bytes)));
    // stb_truetype keeps a pointer to the font data instead of copying it, so the bytes are moved
    // into the object first and must stay unchanged for as long as it lives.
    if (!stbtt_InitFont(font->font.get(), font->fontFile.data(),
                        stbtt_GetFontOffsetForIndex(font->fontFile.data(), 0)))
        return nullptr;
    return font;
}

LabelFont::LabelFont(std::vector<unsigned char> fontFile)
    : fontFile(std::move(fontFile)), font(std::make_unique<stbtt_fontinfo>()) {}

// Defined here, where stbtt_fontinfo is a complete type, as deleting it requires.
LabelFont::~LabelFont() = default;

int LabelFont::Width(const std::string& text, float pixelHeight) const {
    const float scale = stbtt_ScaleForPixelHeight(font.get(), pixelHeight);
    float width = 0.0f;
    const std::vector<int> points = CodePoints(text);
    for (size_t i = 0; i < points.size(); ++i) {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(font.get(), points[i], &advance, &bearing);
        width += advance * scale;
        if (i + 1 < points.size())
            width += scale * stbtt_GetCodepointKernAdvance(font.get(), points[i], points[i + 1]);
    }
    // Rounded up, so that a fraction of a pixel counts as a whole one when the caller tests the
    // fit.
    return static_cast<int>(std::ceil(width));
}

// left, top and rightLimit are pixels counted from the picture's top left corner. Pixels outside
// the picture or from rightLimit on are skipped one by one, so a letter can be cut in the middle.
void LabelFont::Draw(headless::Image& picture, int left, int top, int rightLimit,
                     const std::string& text, float pixelHeight, headless::Rgba8 colour) const {
    const float scale = stbtt_ScaleForPixelHeight(font.get(), pixelHeight);
    int ascent = 0;
    stbtt_GetFontVMetrics(font.get(), &ascent, nullptr, nullptr);
    // Glyph offsets are relative to the baseline, with offsetY negative above it, so top is moved
    // down by the scaled ascent.
    const int baseline = top + static_cast<int>(std::lround(ascent * scale));
    const int width = static_cast<int>(picture.Width());
    const int height = static_cast<int>(picture.Height());
    float x = static_cast<float>(left);
    const std::vector<int> points = CodePoints(text);
    for (size_t i = 0; i < points.size(); ++i) {
        int glyphWidth = 0;
        int glyphHeight = 0;
        int offsetX = 0;
        int offsetY = 0;
        // A glyph without an outline, such as a space, has a size of 0 by 0: the loops do nothing
        // and only x moves on.
        unsigned char* coverage = stbtt_GetCodepointBitmap(
            font.get(), scale, scale, points[i], &glyphWidth, &glyphHeight, &offsetX, &offsetY);
        // Only the glyph's position is rounded. x keeps its fraction, so rounding errors do not
        // add up along the text.
        const int glyphLeft = static_cast<int>(std::lround(x)) + offsetX;
        for (int gy = 0; gy < glyphHeight; ++gy) {
            const int row = baseline + offsetY + gy;
            if (row < 0 || row >= height)
                continue;
            for (int gx = 0; gx < glyphWidth; ++gx) {
                const int column = glyphLeft + gx;
                if (column < 0 || column >= std::min(width, rightLimit))
                    continue;
                const unsigned amount = coverage[gy * glyphWidth + gx];
                // The picture's rows run from the bottom.
                const auto y = static_cast<uint32_t>(height - 1 - row);
                headless::Rgba8 pixel = picture.Pixel(static_cast<uint32_t>(column), y);
                const auto blend = [amount](uint8_t under, uint8_t over) {
                    // Coverage 0 keeps the pixel and 255 replaces it; 235 at coverage 128 over 24
                    // gives 33255 / 255 = 130. The colour's alpha is blended as a fourth channel
                    // and does not weaken the text.
                    return static_cast<uint8_t>((over * amount + under * (255 - amount) + 127) /
                                                255);
                };
                pixel = {blend(pixel.r, colour.r), blend(pixel.g, colour.g),
                         blend(pixel.b, colour.b), blend(pixel.a, colour.a)};
                picture.SetPixel(static_cast<uint32_t>(column), y, pixel);
            }
        }
        // stb_truetype allocates a bitmap for each glyph, so it is freed before the next one.
        stbtt_FreeBitmap(coverage, nullptr);
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(font.get(), points[i], &advance, &bearing);
        x += advance * scale;
        if (i + 1 < points.size())
            x += scale * stbtt_GetCodepointKernAdvance(font.get(), points[i], points[i + 1]);
    }
}

} // namespace ffglrender
