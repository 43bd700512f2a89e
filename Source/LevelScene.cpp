/*
 * Sets up the stage scene and the pools it fills during play. Initialize wires the hero's and the
 * boss's callbacks to the scene's adders and to the map's tile lookup, loads the tile file before
 * the enemy file, applies the option and starts the stage music. Bombs and ketchup balls live in
 * fixed arrays of value slots flagged by inUse. Items, effects and labels are owned pointers kept
 * in fixed arrays by Store, and the destructor deletes them. AddSound pans a sound by the unit's
 * screen position, taken from GetOffset.
 */
#include "LevelScene.h"

#include "EffectBase.h"
#include "EnemyBase.h"
#include "GameLabel.h"
#include "GameResourse.h"
#include "ItemBase.h"

LevelScene::LevelScene(SceneManager* manager, Option option) : Scene(manager), option(option) {}

LevelScene::~LevelScene() {
    // The map owns the enemies; the slots only borrow them.
    for (EnemyBase*& enemy : enemies)
        enemy = nullptr;
    for (ItemBase*& item : items) {
        delete item;
        item = nullptr;
    }
    for (EffectBase*& effect : effects) {
        delete effect;
        effect = nullptr;
    }
    for (GameLabel*& label : labels) {
        delete label;
        label = nullptr;
    }
    // Stops the looped stage music that Initialize started.
    GameResourse::Instance().sound[SoundSlot::StageMusic].Stop();
}

bool LevelScene::Initialize() {
    player.AddHandler(this, &LevelScene::AddBomb);
    player.AddHandler(this, &LevelScene::AddKetchap);
    player.AddHandler(this, &LevelScene::BossActivate);
    player.AddHandler(this, &LevelScene::AddLabel);
    player.AddHandlerOnTileGet(&map, &Map::GetMapChip);
    player.AddHandlerOnSoundAdd(this, &LevelScene::AddSound);

    boss.AddHandlerOnTileGet(&map, &Map::GetMapChip);
    boss.AddHandler(this, &LevelScene::AddBomb);
    boss.AddHandlerOnSoundAdd(this, &LevelScene::AddSound);

    // The tile file must load first, because LoadEnemyFile places nothing until the map grid has
    // been made. The enemy file also sets the hero's and the boss's start cells.
    LoadTileFile("map/map1.csv");
    LoadEnemyFile("map/map2.csv");

    switch (option) {
    case Unlimited:
        player.unlimited = true;
        break;
    case Hard:
        hard = true;
        break;
    case ClumsyDemo:
        // This runs after the enemy file, so the demo start replaces the position read from it.
        player.x = 512;
        player.y = 640;
        break;
    case Normal:
    default:
        break;
    }

    GameResourse::Instance().sound[SoundSlot::StageMusic].Play(true);
    return true;
}

// Copies the bomb into the first free slot and points the copy's handlers at this scene and map.
// When every slot is in use, the bomb is dropped without notice.
void LevelScene::AddBomb(Bomb const& bomb) {
    for (Bomb& slot : bombs) {
        if (slot.inUse) continue;
        slot = bomb;
        slot.inUse = true;
        slot.AddHandlerOnTileGet(&map, &Map::GetMapChip);
        slot.AddHandlerOnSoundAdd(this, &LevelScene::AddSound);
        slot.AddHandler(this, &LevelScene::AddExplosionEffect);
        return;
    }
}

// Uses the same slot scheme as AddBomb, and a full array drops the ball.
void LevelScene::AddKetchap(KetchapBall const& ball) {
    for (KetchapBall& slot : ketchapBalls) {
        if (slot.inUse) continue;
        slot = ball;
        slot.inUse = true;
        // Balls play no sounds: the sound pair stays the one copied.
        slot.AddHandlerOnTileGet(&map, &Map::GetMapChip);
        return;
    }
}

void LevelScene::BossActivate() {
    boss.active = true;
}

namespace {

// First null slot takes the object; a full array deletes it.
template <class T, int N> T** Store(T* (&slots)[N], T* object) {
    for (T*& slot : slots) {
        if (slot != nullptr) continue;
        slot = object;
        // The returned slot address tells the caller the object was kept. A nullptr means it has
        // already been deleted here and must not be touched.
        return &slot;
    }
    delete object;
    return nullptr;
}

} // namespace

void LevelScene::AddLabel(GameLabel* label) {
    Store(labels, label);
}

void LevelScene::AddExplosionEffect(EffectBase* effect) {
    Store(effects, effect);
}

void LevelScene::AddItem(ItemBase* item) {
    // The handler is attached only after a successful store, because a failed Store has already
    // deleted the item.
    if (Store(items, item) != nullptr) item->AddHandlerOnTileGet(&map, &Map::GetMapChip);
}

int LevelScene::SoundPan(int unitX, int offsetX) {
    // Wide arithmetic: a far-off unit must clamp, not wrap.
    long long pan = (static_cast<long long>(unitX) - offsetX - 320) * 255 / 640;
    // Example: the screen centre, unitX - offsetX = 320, gives 0. A difference of 960 gives 640 *
    // 255 / 640 = 255, and 0 gives -81600 / 640 = -127, truncated toward zero. Farther units clamp
    // to the ends.
    if (pan < -255) pan = -255;
    if (pan > 255) pan = 255;
    return static_cast<int>(pan);
}

void LevelScene::AddSound(UnitBase& unit, Music& sound) {
    int offsetX = 0;
    int unusedY = 0;
    GetOffset(&offsetX, &unusedY);
    sound.SetPan(SoundPan(unit.GetX(), offsetX));
    sound.Play(false);
}

// Plays a shared sound once, with no panning.
void LevelScene::PlaySound(int slot) {
    GameResourse::Instance().sound[slot].Play(false);
}

// Both fades act on the stage music, the track Initialize loops.
void LevelScene::FadeIn(int max) {
    FadeInMusic(max, GameResourse::Instance().sound[SoundSlot::StageMusic]);
}

void LevelScene::FadeOut(int min) {
    FadeOutMusic(min, GameResourse::Instance().sound[SoundSlot::StageMusic]);
}
