// The stage's tile grid and the grid of enemies placed in the stage file.
#pragma once

#include <vector>

#include "Furniture.h"

class EnemyBase;

// One placed enemy, owned by the Map; the enemy is owned through it.
class EnemyTemplate {
public:
    EnemyTemplate() = default;

    int cellX = 0;
    int cellY = 0;
    int lastSeen = -1; // stage frame at which the spawner last saw the home cell
    bool enabled = true;
    bool spawned = false;
    EnemyBase* enemy = nullptr;
};

// Two grids of width x height cells, indexed [column][row]. A map starts 1 x 1 without
// grids; until CreateMap makes them every query answers as outside the map and every store
// does nothing.
class Map {
public:
    Map() = default;
    Map(Map const&) = delete;
    Map& operator=(Map const&) = delete;
    // Deletes every placed enemy and its template, spawned or not, alive or dead.
    ~Map();

    // Makes both grids (placements null, tiles zero until the reader fills them); a negative
    // size counts as 0. Always true.
    bool CreateMap(int width, int height);

    // Outside the map: the cell {64 column, 64 row, 1}, a wall to the hero and the enemies.
    // Not const: it is the target of the units' tile handler.
    Furniture GetMapChip(int column, int row);
    EnemyTemplate* GetEnemies(int column, int row) const;
    void SetMapChip(Furniture cell, int column, int row);
    // Replaces the pointer without deleting what was there.
    void SetEnemies(EnemyTemplate* enemyTemplate, int column, int row);

private:
    bool Contains(int column, int row) const;
    void ReleaseGrids();

    std::vector<Furniture> chips;          // column-major: [column * height + row]
    std::vector<EnemyTemplate*> templates; // same layout; null where nothing is placed

public:
    // Read by the camera; only CreateMap changes them.
    int width = 1;
    int height = 1;
};
