#include "window/PictureScale.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// A whole factor is kept while the picture stays at least this share of the fitting size: 2 in
// place of 2.25 on 1080 lines (89 %), but not 1 in place of 1.5 on 720 lines (67 %).
constexpr double kWholeFactorShare = 0.85;

} // namespace

double PictureScaleFactor(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return 0.0;
    const double fit = std::min(static_cast<double>(outputWidth) / pictureWidth,
                                static_cast<double>(outputHeight) / pictureHeight);
    const double whole = std::floor(fit);
    if (whole >= 1.0 && whole >= fit * kWholeFactorShare) return whole;
    return fit;
}

PictureRect PlacePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    const double scale = PictureScaleFactor(outputWidth, outputHeight, pictureWidth, pictureHeight);
    if (scale <= 0.0) return {};
    PictureRect rect;
    rect.width = std::clamp(static_cast<int>(std::lround(pictureWidth * scale)), 1, outputWidth);
    rect.height = std::clamp(static_cast<int>(std::lround(pictureHeight * scale)), 1, outputHeight);
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

} // namespace Platform
