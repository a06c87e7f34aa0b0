/*
 * Blurs an image with three successive box blurs, each run over rows and then over columns;
 * together they approach a Gaussian. The pixels are copied into a flat buffer, the passes
 * alternate between two buffers, and the result is written back row by row.
 */
#include "core/ui/image_blur.h"

#include <QImage>

#include <array>
#include <cmath>
#include <vector>

namespace orv {

namespace {

// Widths of three box blurs whose sum approximates a Gaussian of sigma.
std::array<int, 3> boxWidths(double sigma)
{
    // The ideal width for n = 3 boxes is sqrt(12σ²/n + 1). The lower odd width and the next odd
    // width are mixed, with m of the three passes using the lower one. For σ = 2: ideal 4.12,
    // lower 3, upper 5, m = round(1.5) = 2, so the widths are {3, 3, 5}.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9)
                                / (-4 * lower - 4));
    std::array<int, 3> widths{};
    for (int i = 0; i < 3; ++i)
        widths[i] = i < m ? lower : upper;
    return widths;
}

// One box blur of radius r along rows (step 1) or columns (step = stride), per channel.
void boxPass(const std::vector<std::uint32_t> &in, std::vector<std::uint32_t> &out, int lines,
             int length, int lineStep, int step, int r)
{
    const double scale = 1.0 / (2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        const int base = line * lineStep;
        auto at = [&](int i) { return in[base + std::clamp(i, 0, length - 1) * step]; };
        double sum[4] = {0, 0, 0, 0};
        // Primes the window with indices -r-1 .. r-1, clamped to the edge. Each step then adds i+r
        // and drops i-r-1, which leaves exactly i-r .. i+r in the sum.
        for (int i = -r - 1; i < r; ++i) {
            const std::uint32_t p = at(i);
            for (int c = 0; c < 4; ++c)
                sum[c] += (p >> (c * 8)) & 0xFF;
        }
        for (int i = 0; i < length; ++i) {
            const std::uint32_t add = at(i + r), sub = at(i - r - 1);
            std::uint32_t value = 0;
            for (int c = 0; c < 4; ++c) {
                sum[c] += double((add >> (c * 8)) & 0xFF) - double((sub >> (c * 8)) & 0xFF);
                value |= std::uint32_t(std::clamp(std::lround(sum[c] * scale), 0L, 255L)) << (c * 8);
            }
            out[base + i * step] = value;
        }
    }
}

} // namespace

double blurSigmaForRadius(double radius)
{
    return radius > 0 ? radius * 0.57735 + 0.5 : 0;
}

void gaussianBlur(QImage &image, double sigma)
{
    // Converted before the early return, so the image is premultiplied in every case.
    // Premultiplied channels keep the colour of transparent pixels from bleeding into the blur.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    if (sigma <= 0 || w == 0 || h == 0)
        return;
    std::vector<std::uint32_t> a(size_t(w) * h), b(a.size());
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        std::copy(row, row + w, a.begin() + ptrdiff_t(y) * w);
    }
    for (int width : boxWidths(sigma)) {
        const int r = (width - 1) / 2;
        boxPass(a, b, h, w, w, 1, r); // rows
        boxPass(b, a, w, h, 1, w, r); // columns
    }
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(image.scanLine(y));
        std::copy(a.begin() + ptrdiff_t(y) * w, a.begin() + ptrdiff_t(y + 1) * w, row);
    }
}

} // namespace orv
