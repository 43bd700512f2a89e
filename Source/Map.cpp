/*
 * Holds the stage grid as two flat arrays, one of tiles and one of placed-enemy templates, laid
 * out column by column so that cell (c, r) sits at c * height + r. CreateMap frees any previous
 * grid, including each template and its enemy, before sizing both arrays. Reads and writes outside
 * the grid are ignored, except that GetMapChip answers with a type 1 tile, so the map's edges
 * behave as that tile.
 */
#include "Map.h"

#include "EnemyBase.h"

Map::~Map() {
    ReleaseGrids();
}

void Map::ReleaseGrids() {
    for (EnemyTemplate* placed : templates) {
        if (placed == nullptr) continue;
        // Each template owns its enemy, so both are deleted here.
        delete placed->enemy;
        delete placed;
    }
    templates.clear();
    chips.clear();
}

bool Map::CreateMap(int newWidth, int newHeight) {
    ReleaseGrids();
    width = newWidth < 0 ? 0 : newWidth;
    height = newHeight < 0 ? 0 : newHeight;
    // The width and height are multiplied as size_t so the cell count cannot overflow int.
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    chips.assign(cells, Furniture{0, 0, 0});
    templates.assign(cells, nullptr);
    return true;
}

bool Map::Contains(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return false;
    // A map without grids holds no cell at all.
    return static_cast<std::size_t>(column) * static_cast<std::size_t>(height) + row < chips.size();
}

Furniture Map::GetMapChip(int column, int row) {
    if (!Contains(column, row)) return Furniture{column * Furniture::Size, row * Furniture::Size, 1};
    return chips[static_cast<std::size_t>(column) * height + row];
}

EnemyTemplate* Map::GetEnemies(int column, int row) const {
    if (!Contains(column, row)) return nullptr;
    return templates[static_cast<std::size_t>(column) * height + row];
}

void Map::SetMapChip(Furniture cell, int column, int row) {
    if (!Contains(column, row)) return;
    chips[static_cast<std::size_t>(column) * height + row] = cell;
}

void Map::SetEnemies(EnemyTemplate* enemyTemplate, int column, int row) {
    if (!Contains(column, row)) return;
    templates[static_cast<std::size_t>(column) * height + row] = enemyTemplate;
}
