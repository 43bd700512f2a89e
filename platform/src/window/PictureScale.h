// Where the back buffer goes in the window: scaled by a whole number where that fills the window
// nearly as well as the largest fitting factor (one-pixel outlines stay one size), by the fitting
// factor otherwise, and centred with black bars.
#pragma once

namespace Platform {

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The factor the picture is scaled by in an output of the given size (both in pixels).
double PictureScaleFactor(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// The picture's place in the output, centred; empty when either size is empty.
PictureRect PlacePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

} // namespace Platform
