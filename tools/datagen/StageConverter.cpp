/*
 * Turns an ASCII stage file into two comma-separated grids of the same size, one of tile codes and
 * one of placement codes, each written as a CRLF file. Parse reads the source lines, trims
 * trailing blanks, maps each character through the legend, and rejects ragged rows, unknown
 * characters, a repeated or missing hero or boss start, and an empty stage. TileLines and
 * PlacementLines share GridLines, which puts a "width,height" header first and refuses any row
 * that would exceed 255 bytes. Convert builds both sets of lines before writing either file.
 */
#include "StageConverter.h"

#include "ConvertError.h"
#include "OutputFile.h"
#include "SourceText.h"

#include <array>

namespace datagen {

namespace {

constexpr std::size_t kMaxLineBytes = 255;

// Each symbol gives a tile code or a placement code, with the other left at 0, so a placement cell
// is an empty tile.
struct Legend {
    char symbol;
    int tile;
    int placement;
};

// Placements stand on an empty cell (tile 0).
constexpr std::array<Legend, 20> kLegend{{
    {'.', 0, 0},  {'#', 1, 0}, {'=', 2, 0}, {'[', 3, 0},  {']', 4, 0},  {'|', 5, 0},  {'!', 6, 0},
    {'%', 7, 0},  {'B', 8, 0}, {'-', 9, 0}, {'~', 10, 0}, {'<', 11, 0}, {'>', 12, 0}, {'x', 13, 0},
    {':', 14, 0}, {'Z', 0, 1}, {'M', 0, 2}, {'G', 0, 3},  {'@', 0, 5},  {'R', 0, 6},
}};

// Linear search of the table; returns nullptr for any character the legend lacks, which Parse
// reports as unknown.
const Legend* Find(char symbol) {
    for (const auto& entry : kLegend)
        if (entry.symbol == symbol) return &entry;
    return nullptr;
}

std::string JoinRow(const std::vector<int>& row) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (c > 0) line += ',';
        line += std::to_string(row[c]);
    }
    return line;
}

// rows is either grids.tiles or grids.placements; sourceLines maps a row index back to its source
// line for the error message, falling back to 0 if it has no entry.
std::vector<std::string> GridLines(const StageGrids& grids, const std::vector<std::vector<int>>& rows,
                                   const std::string& sourcePath) {
    std::vector<std::string> lines;
    lines.push_back(std::to_string(grids.width) + "," + std::to_string(grids.height));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line = JoinRow(rows[r]);
        // Multi-digit codes lengthen a row: 128 cells of tile 10 ('~') give 128*2 digits plus 127
        // commas, 383 bytes, so that row is rejected.
        if (line.size() > kMaxLineBytes) {
            const int sourceLine = r < grids.sourceLines.size() ? grids.sourceLines[r] : 0;
            throw ConvertError(sourcePath, sourceLine,
                               "row converts to a line of " + std::to_string(line.size()) +
                                   " bytes; the game reads at most 255");
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

StageGrids StageConverter::Parse(const std::string& sourcePath) {
    StageGrids grids;
    int heroLine = 0;
    int bossLine = 0;
    for (const auto& line : ReadSourceLines(sourcePath)) {
        std::string row = line.text;
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t'))
            row.pop_back();
        // The first row fixes the width that every later row must match after trimming.
        if (grids.width == 0) grids.width = static_cast<int>(row.size());
        if (static_cast<int>(row.size()) != grids.width)
            throw ConvertError(sourcePath, line.number,
                               "row is " + std::to_string(row.size()) + " cells wide, expected " +
                                   std::to_string(grids.width));
        std::vector<int> tiles(row.size());
        std::vector<int> placements(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Legend* entry = Find(row[c]);
            if (!entry)
                throw ConvertError(sourcePath, line.number,
                                   "unknown stage character '" + std::string(1, row[c]) + "' in column " +
                                       std::to_string(c));
            tiles[c] = entry->tile;
            placements[c] = entry->placement;
            // Placement 5 is the hero start '@' and 6 the boss start 'R'; the line of the first
            // one is kept so a second can name it.
            if (entry->placement == 5) {
                if (heroLine)
                    throw ConvertError(sourcePath, line.number,
                                       "second hero start; the first is on line " + std::to_string(heroLine));
                heroLine = line.number;
            }
            if (entry->placement == 6) {
                if (bossLine)
                    throw ConvertError(sourcePath, line.number,
                                       "second boss start; the first is on line " + std::to_string(bossLine));
                bossLine = line.number;
            }
        }
        grids.tiles.push_back(std::move(tiles));
        grids.placements.push_back(std::move(placements));
        grids.sourceLines.push_back(line.number);
    }
    // These whole-stage checks run only after every row passed, so row faults are reported first.
    grids.height = static_cast<int>(grids.tiles.size());
    if (grids.height == 0) throw ConvertError(sourcePath, 0, "no stage rows");
    if (!heroLine) throw ConvertError(sourcePath, 0, "no hero start '@'");
    if (!bossLine) throw ConvertError(sourcePath, 0, "no boss start 'R'");
    return grids;
}

std::vector<std::string> StageConverter::TileLines(const StageGrids& grids, const std::string& sourcePath) {
    return GridLines(grids, grids.tiles, sourcePath);
}

std::vector<std::string> StageConverter::PlacementLines(const StageGrids& grids,
                                                        const std::string& sourcePath) {
    return GridLines(grids, grids.placements, sourcePath);
}

void StageConverter::Convert(const std::string& sourcePath, const std::string& tilePath,
                             const std::string& placementPath) {
    // Both line sets are built, and may throw, before either file is opened, so a too-long row
    // leaves neither file written.
    const StageGrids grids = Parse(sourcePath);
    const auto tileLines = TileLines(grids, sourcePath);
    const auto placementLines = PlacementLines(grids, sourcePath);
    WriteCrLfFile(tilePath, tileLines);
    WriteCrLfFile(placementPath, placementLines);
}

} // namespace datagen
