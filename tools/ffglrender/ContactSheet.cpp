/*
 * Works out a grid from the size of the first cell, fills one opaque sheet with the background,
 * then copies the cells in pixel by pixel through Over. Layout positions count from the top while
 * image rows count from the bottom, so each row is flipped on the way. With a font, each label is
 * measured first and then drawn centred in the strip below its cell.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

namespace ffglrender {
namespace {

constexpr headless::Rgba8 background{24, 24, 24, 255};
constexpr headless::Rgba8 labelColour{235, 235, 235, 255};

// Straight-alpha blend onto an opaque colour; adding 127 rounds to nearest. 255 at alpha 128 over
// 24 gives 35815 / 255 = 140.
headless::Rgba8 Over(headless::Rgba8 top, headless::Rgba8 under) {
    const auto mix = [alpha = unsigned{top.a}](uint8_t over, uint8_t below) {
        return static_cast<uint8_t>((over * alpha + below * (255 - alpha) + 127) / 255);
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

} // namespace

headless::Image ContactSheet(const std::vector<headless::Image>& cells,
                             const std::vector<std::string>& labels, const LabelFont* font) {
    // cells must not be empty, and the first one sets the size that is read from the rest.
    const auto count = static_cast<uint32_t>(cells.size());
    const uint32_t cellWidth = cells.front().Width();
    const uint32_t cellHeight = cells.front().Height();
    // Five cells give 3 columns and (5 + 2) / 3 = 2 rows.
    const auto columns = static_cast<uint32_t>(std::ceil(std::sqrt(double(count))));
    const uint32_t rows = (count + columns - 1) / columns;
    const uint32_t gutter = std::max(4u, cellWidth / 32);
    const float letterHeight = std::clamp(float(cellWidth) / 12.0f, 10.0f, 32.0f);
    const uint32_t strip = font != nullptr ? uint32_t(std::lround(letterHeight * 1.5f)) : 0;
    const uint32_t width = columns * cellWidth + (columns + 1) * gutter;
    const uint32_t height = rows * (cellHeight + strip) + (rows + 1) * gutter;
    headless::Image sheet(width, height, background);

    for (uint32_t i = 0; i < count; ++i) {
        // Counted from the sheet's top: the picture's rows run from the bottom.
        const uint32_t left = gutter + (i % columns) * (cellWidth + gutter);
        const uint32_t top = gutter + (i / columns) * (cellHeight + strip + gutter);
        const headless::Image& cell = cells[i];
        for (uint32_t y = 0; y < cellHeight; ++y) {
            // With height 470, top 10 and cellHeight 180, the cell's bottom row 0 lands on sheet
            // row 280 and its row 179 on 459.
            const uint32_t sheetY = height - 1 - (top + (cellHeight - 1 - y));
            for (uint32_t x = 0; x < cellWidth; ++x)
                sheet.SetPixel(left + x, sheetY, Over(cell.Pixel(x, y), background));
        }
        if (font == nullptr)
            continue;
        // A label that does not fit is drawn smaller, down to a readable size, then cut off.
        const std::string& label = labels[i];
        const int natural = font->Width(label, letterHeight);
        const float size = natural > int(cellWidth)
                               ? std::max(8.0f, letterHeight * float(cellWidth) / float(natural))
                               : letterHeight;
        const int labelWidth = font->Width(label, size);
        // A label still too wide at the smallest size starts at the cell's left edge, and Draw
        // cuts it at the right one.
        const int indent = std::max(0, (int(cellWidth) - labelWidth) / 2);
        font->Draw(sheet, int(left) + indent,
                   int(top + cellHeight) + int(std::lround((strip - size) / 2)),
                   int(left + cellWidth), label, size, labelColour);
    }
    return sheet;
}

} // namespace ffglrender
