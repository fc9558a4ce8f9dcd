// Text for the labels of a contact sheet, drawn with the system's sans-serif font as fontconfig
// finds it.
#pragma once

#include "Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace ffglrender {

class LabelFont {
public:
    // Empty when fontconfig finds no font that can be read.
    static std::unique_ptr<LabelFont> Find();
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    // Draws text with its top left at (left, top), counted from the picture's top row, letters
    // pixelHeight high in colour over what is there, and cut off at the right end rightLimit.
    void Draw(headless::Image& picture, int left, int top, int rightLimit, const std::string& text,
              float pixelHeight, headless::Rgba8 colour) const;
    // How wide the text is at that height.
    int Width(const std::string& text, float pixelHeight) const;

private:
    explicit LabelFont(std::vector<unsigned char> fontFile);

    std::vector<unsigned char> fontFile;
    std::unique_ptr<stbtt_fontinfo> font;
};

} // namespace ffglrender
