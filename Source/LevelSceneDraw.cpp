// The stage's picture in its fixed order, and the overlays of the pause menu, the game over
// and the game clear.
#include <algorithm>

#include "DrawHelpers.h"
#include "DxLib.h"
#include "EffectBase.h"
#include "EnemyBase.h"
#include "GameLabel.h"
#include "GameResourse.h"
#include "ItemBase.h"
#include "LevelScene.h"
#include "SceneManager.h"

namespace {

// Frames in the game-over sequence. The piece index is stateTimer / 8, so the last piece shows
// from timer 56 on.
constexpr int kGameOverPieces = 8;
// Cap on the end veil's alpha. The veil thickens by one step per frame for 196 frames and then
// holds, short of fully opaque.
constexpr int kMaxOverlayAlpha = 196;

struct PauseEntry {
    const char* text;
    int y;
};

// Rows in cursor order. Their y values are 40 apart, matching the icon row 207 + 40 * pauseCursor
// in Draw_Pause.
constexpr PauseEntry kPauseEntries[] = {
    {"ゲームに戻る", 200},
    {"ゲームをやり直す", 240},
    {"タイトルに戻る", 280},
};

int Graph(int slot) {
    return GameResourse::Instance().graph[slot];
}

// The whole screen under a box of this colour, at the end sequence's opacity.
void DrawEndVeil(int stateTimer, int colour) {
    // Alpha follows stateTimer up to the cap: at timer 100 the box is drawn at 100/255 opacity.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, std::min(stateTimer, kMaxOverlayAlpha));
    DrawBox(0, 0, SceneManager::ScreenWidth, SceneManager::ScreenHeight, colour, 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
}

} // namespace

void LevelScene::Draw() {
    DrawGraph(0, 0, Graph(GraphSlot::Wallpaper), 1);
    int offsetX = 0;
    int viewY = 0;
    // GetOffset is called once per draw, and the view rectangle and the tile range both come from
    // its result.
    GetOffset(&offsetX, &viewY);
    const Rectangle_t view(offsetX, viewY, SceneManager::ScreenWidth, SceneManager::ScreenHeight);

    // The -1 keeps a right or bottom edge lying exactly on a cell border from reaching one more
    // cell. At offset 0 the last column is (ScreenWidth - 1) / Size, not ScreenWidth / Size.
    const int lastColumn = (offsetX + SceneManager::ScreenWidth - 1) / Furniture::Size;
    const int lastRow = (viewY + SceneManager::ScreenHeight - 1) / Furniture::Size;
    for (int c = offsetX / Furniture::Size; c <= lastColumn; ++c) {
        for (int r = viewY / Furniture::Size; r <= lastRow; ++r) {
            const Furniture cell = map.GetMapChip(c, r);
            // Type 0 cells are empty and skipped. Cells outside the map come back from GetMapChip
            // as type 1, so they are drawn.
            if (cell.type != 0) cell.Draw(offsetX, viewY);
        }
    }
    // The order here sets the layering: tiles, enemies, bombs, balls, items, effects and labels,
    // then the boss, the status bars, the end veil, the hero and finally the pause overlay.
    for (EnemyBase const* enemy : enemies) {
        if (enemy != nullptr) enemy->Draw(offsetX, viewY);
    }
    for (Bomb const& bomb : bombs) {
        if (bomb.inUse) bomb.Draw(offsetX, viewY);
    }
    for (KetchapBall const& ball : ketchapBalls) {
        if (ball.inUse) ball.Draw(offsetX, viewY);
    }
    for (ItemBase const* item : items) {
        if (item != nullptr) item->Draw(offsetX, viewY);
    }
    for (EffectBase const* effect : effects) {
        if (effect != nullptr) effect->Draw(offsetX, viewY);
    }
    for (GameLabel const* label : labels) {
        if (label != nullptr) label->Draw(offsetX, viewY);
    }
    // The boss is drawn only while alive and while its rectangle meets the view.
    if (!boss.IsDead() && boss.GetRectangle().IntersectWith(view)) boss.Draw(offsetX, viewY);
    player.DrawStatus();
    boss.DrawStatus();
    // State 1 is game over and state 2 is game clear, both set in Update_Normal.
    if (state == 1) {
        Draw_GameOver(offsetX, viewY);
    } else if (state == 2) {
        Draw_GameClear(offsetX, viewY);
    }
    // Over the end veil: the hero stays fully visible.
    player.Draw(offsetX, viewY);
    if (paused) Draw_Pause();
}

void LevelScene::Draw_GameOver(int offsetX, int offsetY) {
    DrawEndVeil(stateTimer, GetColor(0, 0, 0));
    // The clamp makes the sequence hold its last piece: timer 30 gives piece 3, and timer 200
    // gives 25, clamped to 7.
    const int piece = std::min(stateTimer / 8, kGameOverPieces - 1);
    // The piece is drawn at the hero's screen position, raised by 68 pixels.
    DrawGraph(player.x - offsetX, player.y - offsetY - 68, Graph(GraphSlot::GameOver + piece), 1);
    // The caption appears on the same frame that Update_End plays the jingle, and stays from then
    // on.
    if (stateTimer >= JingleFrame) DrawGraph(0, 0, Graph(GraphSlot::GameOverCaption), 1);
}

// The view offsets are unused, because the clear screen draws nothing tied to stage positions.
void LevelScene::Draw_GameClear(int, int) {
    DrawEndVeil(stateTimer, GetColor(255, 255, 255));
    if (stateTimer >= JingleFrame) DrawGraph(0, 0, Graph(GraphSlot::GameClearCaption), 1);
}

void LevelScene::Draw_Pause() {
    // Dims the whole screen at half alpha, then lays a grey panel over it, before blending is
    // switched off for the text.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawBox(0, 0, SceneManager::ScreenWidth, SceneManager::ScreenHeight, GetColor(0, 0, 0), 1);
    DrawBox(100, 100, 540, 380, GetColor(204, 204, 204), 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);

    const int white = GetColor(255, 255, 255);
    DrawStringDropShadow(220, 150, "～～ ＰＡＵＳＥ ～～", white);
    for (int i = 0; i < 3; ++i)
        DrawStringDropShadow(250, kPauseEntries[i].y, kPauseEntries[i].text,
                             i == pauseCursor ? GetColor(255, 0, 0) : white);

    // The 207 + 40 * cursor formula puts the icons 7 pixels below the entry rows 200, 240 and 280.
    const int y = 207 + 40 * pauseCursor;
    DrawRotaGraph(200, y, 0.5, 0.0, Graph(GraphSlot::BombIcon), 1, 0);
    DrawRotaGraph(440, y, 0.5, 0.0, Graph(GraphSlot::BombIcon), 1, 0);
}
