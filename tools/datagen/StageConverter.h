#pragma once

#include <string>
#include <vector>

namespace datagen {

// The stage as the game reads it: tile codes and placement codes, [row][column].
struct StageGrids {
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> tiles;
    std::vector<std::vector<int>> placements;
    std::vector<int> sourceLines; // source line of each row, for messages
};

// The ASCII stage: one character per cell; see data/README.md for the legend.
class StageConverter {
public:
    // Parses the source; throws ConvertError with the line (and column) of the first fault.
    static StageGrids Parse(const std::string& sourcePath);

    // The lines of map/map1.csv and map/map2.csv; throws ConvertError when a row line would be longer
    // than the game's 255-byte line reads (the message names the source line of that row).
    static std::vector<std::string> TileLines(const StageGrids& grids, const std::string& sourcePath);
    static std::vector<std::string> PlacementLines(const StageGrids& grids, const std::string& sourcePath);

    static void Convert(const std::string& sourcePath, const std::string& tilePath,
                        const std::string& placementPath);
};

} // namespace datagen
