// The camera, the active area around it and the spawner that brings placed enemies into play.
#include "EnemyBase.h"
#include "LevelScene.h"
#include "SceneManager.h"

void LevelScene::GetOffset(int* x, int* y) {
    int cx = 0;
    int cy = 0;
    player.GetRectangle().GetCenterPosition(&cx, &cy);
    int offsetX = cx - SceneManager::ScreenWidth / 2;
    // The lower bound first: a map narrower than the screen gives a negative offset.
    if (offsetX < 0) offsetX = 0;
    if (offsetX > map.width * Furniture::Size - SceneManager::ScreenWidth)
        offsetX = map.width * Furniture::Size - SceneManager::ScreenWidth;

    // The hero moves freely between screen rows 120 and 312; the view follows only a hero
    // moving beyond them, and each further call of the frame repeats his step.
    const int step = player.GetDletaY();
    const int screenY = player.y - offsetY;
    if (step > 0) {
        if (screenY > 312 + step) {
            offsetY += step;
        } else if (screenY >= 312) {
            offsetY = player.y - 312;
        }
    } else {
        if (screenY < 120 + step) {
            offsetY += step;
        } else if (screenY <= 120) {
            offsetY = player.y - 120;
        }
    }
    if (offsetY < 0) offsetY = 0;
    if (offsetY > map.height * Furniture::Size - SceneManager::ScreenHeight)
        offsetY = map.height * Furniture::Size - SceneManager::ScreenHeight;

    *x = offsetX;
    *y = offsetY;
}

Rectangle_t LevelScene::ActiveArea(int offsetX, int offsetY) {
    return Rectangle_t(offsetX - ActiveMargin, offsetY - ActiveMargin,
                       SceneManager::ScreenWidth + 2 * ActiveMargin,
                       SceneManager::ScreenHeight + 2 * ActiveMargin);
}

void LevelScene::Update_AddEnemy(Rectangle_t& area) {
    const int firstColumn = area.x / Furniture::Size;
    const int lastColumn = (area.x + area.w - 1) / Furniture::Size;
    const int firstRow = area.y / Furniture::Size;
    const int lastRow = (area.y + area.h - 1) / Furniture::Size;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        for (int r = firstRow; r <= lastRow; ++r) {
            EnemyTemplate* placed = map.GetEnemies(c, r);
            if (placed == nullptr || placed->enemy == nullptr) continue;
            // Only a home cell that has just come into the area brings its enemy back.
            if (placed->lastSeen != frameCount - 1 && placed->enabled && !placed->spawned) {
                placed->enemy->x = placed->cellX * Furniture::Size;
                placed->enemy->y = placed->cellY * Furniture::Size;
                if (AddEnemy(placed->enemy)) placed->spawned = true;
            }
            placed->lastSeen = frameCount;
        }
    }
}

bool LevelScene::AddEnemy(EnemyBase* enemy) {
    for (EnemyBase*& slot : enemies) {
        if (slot != nullptr) continue;
        slot = enemy;
        enemy->AddHandler(this, &LevelScene::AddItem);
        enemy->AddHandler(this, &LevelScene::AddExplosionEffect);
        enemy->AddHandlerOnTileGet(&map, &Map::GetMapChip);
        enemy->AddHandlerOnSoundAdd(this, &LevelScene::AddSound);
        return true;
    }
    return false;
}
