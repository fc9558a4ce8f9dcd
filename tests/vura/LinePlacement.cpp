#include "LinePlacement.h"

#include <fftw3.h>

#include <cmath>
#include <memory>

namespace testsupport {

namespace {

constexpr int Block = 32;
constexpr int Stride = 16;
constexpr int HalfColumns = Block / 2 + 1;
constexpr double MinimumVariance = 0.02;
// Around the lines' wave vector, in f0: a 15 degree turn moves it by 2 sin(7.5 degrees) = 0.26 f0
// and a 1.5x stretch by 0.33 f0, both outside; the Hann window's main lobe keeps most of a placed
// block's energy inside.
constexpr double PlacedRadius = 0.3;

double Luma(headless::Rgba8 pixel) {
    return (0.299 * pixel.r + 0.587 * pixel.g + 0.114 * pixel.b) / 255.0;
}

// One block's spectrum through a plan made once for the block size.
class BlockSpectrum {
public:
    BlockSpectrum()
        : samples(static_cast<double*>(fftw_malloc(sizeof(double) * Block * Block)), fftw_free),
          bins(static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * Block * HalfColumns)),
               fftw_free),
          plan(fftw_plan_dft_r2c_2d(Block, Block, samples.get(), bins.get(), FFTW_ESTIMATE),
               fftw_destroy_plan) {
        for (int n = 0; n < Block; ++n)
            window[n] = 0.5 - 0.5 * std::cos(2.0 * M_PI * n / (Block - 1));
    }

    double* Samples() { return samples.get(); }
    double Window(int row, int column) const { return window[row] * window[column]; }
    void Transform() { fftw_execute(plan.get()); }
    // Power of bin (row, column) of the half spectrum that a real block has.
    double Power(int row, int column) const {
        const fftw_complex& bin = bins.get()[row * HalfColumns + column];
        return bin[0] * bin[0] + bin[1] * bin[1];
    }

private:
    std::unique_ptr<double, decltype(&fftw_free)> samples;
    std::unique_ptr<fftw_complex, decltype(&fftw_free)> bins;
    std::unique_ptr<fftw_plan_s, decltype(&fftw_destroy_plan)> plan;
    double window[Block];
};

} // namespace

LinePlacement MeasureLinePlacement(const headless::Image& picture, double lines,
                                   double angleDegrees,
                                   const std::function<bool(uint32_t, uint32_t)>& inside) {
    const double f0 = lines / picture.Height();
    const double angle = angleDegrees * M_PI / 180.0;
    // Cycles per pixel, x to the right and y up, as the picture's rows run from the bottom.
    const double waveX = f0 * std::cos(angle);
    const double waveY = f0 * std::sin(angle);
    BlockSpectrum spectrum;
    LinePlacement placement;
    for (uint32_t bottom = 0; bottom + Block <= picture.Height(); bottom += Stride) {
        for (uint32_t left = 0; left + Block <= picture.Width(); left += Stride) {
            bool whole = true;
            double sum = 0.0;
            double squares = 0.0;
            for (int row = 0; row < Block && whole; ++row)
                for (int column = 0; column < Block; ++column) {
                    const uint32_t x = left + column;
                    const uint32_t y = bottom + row;
                    if (!inside(x, y)) {
                        whole = false;
                        break;
                    }
                    const double luma = Luma(picture.Pixel(x, y));
                    spectrum.Samples()[row * Block + column] = luma;
                    sum += luma;
                    squares += luma * luma;
                }
            const double count = Block * Block;
            const double mean = sum / count;
            if (!whole || squares / count - mean * mean < MinimumVariance)
                continue;
            for (int row = 0; row < Block; ++row)
                for (int column = 0; column < Block; ++column)
                    spectrum.Samples()[row * Block + column] =
                        (spectrum.Samples()[row * Block + column] - mean) *
                        spectrum.Window(row, column);
            spectrum.Transform();

            double stripes = 0.0;
            double placed = 0.0;
            for (int row = 0; row < Block; ++row) {
                const double fy = double(row < Block / 2 ? row : row - Block) / Block;
                for (int column = 0; column < HalfColumns; ++column) {
                    const double fx = double(column) / Block;
                    const double radius = std::hypot(fx, fy);
                    if (radius < 0.25 * f0 || radius > 1.6 * f0)
                        continue;
                    // The columns left out of the half spectrum mirror those inside it.
                    const double weight = column == 0 || column == Block / 2 ? 1.0 : 2.0;
                    const double power = weight * spectrum.Power(row, column);
                    stripes += power;
                    const double near = std::min(std::hypot(fx - waveX, fy - waveY),
                                                 std::hypot(fx + waveX, fy + waveY));
                    if (near <= PlacedRadius * f0)
                        placed += power;
                }
            }
            ++placement.blocks;
            if (placed < 0.5 * stripes)
                ++placement.misplaced;
        }
    }
    return placement;
}

} // namespace testsupport
