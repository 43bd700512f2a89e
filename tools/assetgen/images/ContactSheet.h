// Inspection sheets of the generated pictures, for the docs: each file's pieces enlarged on a
// checkerboard, the captions over the backgrounds they are shown on, and a mock stage scene.
#pragma once

#include "Raster.h"

#include <string>
#include <vector>

struct SheetEntry {
    std::string path; // as the game opens it
    Canvas image;
    int pieceWidth, pieceHeight, pieces;
};

bool WriteContactSheets(const std::string& dir, const std::vector<SheetEntry>& images, std::string& error);
