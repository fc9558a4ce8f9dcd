/*
 * Parses a size request into two optional sides and later completes it from the input's
 * dimensions. Parse rejects a request without either side, and For relies on that when it picks
 * the side to compute.
 */
#include "SizeRequest.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace ffglrender {
namespace {

constexpr uint32_t largestSide = 16384;

std::optional<uint32_t> Side(std::string_view text) {
    const std::optional<uint32_t> side = toolsupport::ParseExact<uint32_t>(text);
    if (!side || *side == 0 || *side > largestSide)
        return std::nullopt;
    return side;
}

uint32_t Scaled(uint32_t side, uint32_t numerator, uint32_t denominator) {
    // Computed in double so that the product cannot wrap in 32 bits. For 1920x1080 and "640x" the
    // height is 1080 * 640 / 1920 = 360; a 4000x2 input at "100x" gives 0.05, which rounds to 0
    // and is raised to 1.
    const double scaled = std::round(double(side) * numerator / denominator);
    return static_cast<uint32_t>(std::clamp(scaled, 1.0, double(largestSide)));
}

} // namespace

std::optional<SizeRequest> SizeRequest::Parse(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::string_view widthText = text.substr(0, x);
    const std::string_view heightText = text.substr(x + 1);
    if (widthText.empty() && heightText.empty())
        return std::nullopt;
    std::optional<uint32_t> width;
    std::optional<uint32_t> height;
    // An empty side skips the assignment and stays unset; a side that is present but invalid fails
    // the whole request.
    if (!widthText.empty() && !(width = Side(widthText)))
        return std::nullopt;
    if (!heightText.empty() && !(height = Side(heightText)))
        return std::nullopt;
    return SizeRequest(width, height);
}

std::pair<uint32_t, uint32_t> SizeRequest::For(uint32_t inputWidth, uint32_t inputHeight) const {
    if (width && height)
        return {*width, *height};
    if (width)
        return {*width, Scaled(inputHeight, *width, inputWidth)};
    // The width is unset here, so Parse has made sure that the height is set.
    return {Scaled(inputWidth, *height, inputHeight), *height};
}

} // namespace ffglrender
