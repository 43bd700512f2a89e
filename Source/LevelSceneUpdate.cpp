// One frame of the stage: the reset chord, the pause toggle, the fixed update order of play
// with every hit, kill, score and chain, and the pause, game-over and game-clear states.
#include <algorithm>

#include "DxLib.h"
#include "EffectBase.h"
#include "EnemyBase.h"
#include "GameLabel.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "ItemBase.h"
#include "LevelScene.h"

namespace {

constexpr int kMaxChainSteps = 8; // the chain factor stops doubling at 256

// Only an ExplosionEffect carries a chain count. Any other effect counts as chain 0, so its kills
// score at factor 1.
int ChainOf(EffectBase const& effect) {
    const auto* explosion = dynamic_cast<ExplosionEffect const*>(&effect);
    return explosion != nullptr ? explosion->chain : 0;
}

bool Overlaps(Rectangle_t const& a, Rectangle_t const& b) {
    return a.IntersectWith(b);
}

} // namespace

void LevelScene::Update() {
    InputManager& input = InputManager::Instance();
    // The reset chord is checked in every state, before that state's own update runs.
    if (input.GetResetRequestStatus()) OnSceneChange(SceneType_Opening);

    switch (state) {
    case 1:
        Update_GameOver();
        break;
    case 2:
        Update_GameClear();
        break;
    case 0:
        if (paused) {
            Update_Pause();
        } else {
            Update_Normal();
        }
        // Read even in the frame that ended the stage.
        if (input.KeyPressedOnce(KEY_INPUT_ESCAPE)) {
            // The toggle runs after the state update, so Escape both opens the pause menu and
            // leaves it.
            paused = !paused;
            PlaySound(SoundSlot::Back);
        }
        break;
    default:
        break;
    }
}

void LevelScene::Update_Normal() {
    FadeIn(25);
    // Counts only frames of play, not paused or end frames. Update_AddEnemy compares it with each
    // template's lastSeen.
    frameCount += 1;

    // The hero moves first, so this frame's camera and active area follow his new position.
    player.UpDate();
    const Rectangle_t heroRect = player.GetRectangle();
    int offsetX = 0;
    int unusedY = 0;
    // The call is made only to move the camera. ActiveArea then reads the member offsetY that
    // GetOffset has just updated.
    GetOffset(&offsetX, &unusedY);
    Rectangle_t area = ActiveArea(offsetX, offsetY);

    // The boss takes its turn only while its rectangle touches the active area.
    if (Overlaps(boss.GetRectangle(), area)) Update_Boss();
    Update_Enemies(heroRect, area);
    Update_Bombs(heroRect, area);
    Update_Ketchap(area);
    Update_Items(heroRect, area);
    Update_Effects();
    Update_Labels();
    // Spawning runs last, so an enemy brought in this frame first updates in the next one.
    Update_AddEnemy(area);

    // Both checks run in turn. If the hero and the boss die in the same frame, state ends as 2.
    if (player.IsDead()) {
        state = 1;
        PlaySound(SoundSlot::HeroDeath);
    }
    if (boss.IsDead()) {
        player.score += boss.GetScore();
        AddLabel(new GameLabel(boss.x, boss.y, boss.GetScore()));
        state = 2;
    }
}

void LevelScene::Update_Boss() {
    boss.OnPlayerAttack(player);
    boss.Update();
    // The boss still updates while disappearing, but it no longer takes any hits.
    if (boss.IsDisappearing()) return;

    const Rectangle_t bossRect = boss.GetRectangle();
    int bx = 0;
    int by = 0;
    bossRect.GetCenterPosition(&bx, &by);

    for (Bomb& bomb : bombs) {
        if (!bomb.inUse) continue;
        boss.OnBombAttack(bomb);
        // Only hero bombs (harmsEnemies) can hurt the boss. Each in-use one that overlaps deals
        // BombDamage and is told to explode.
        if (bomb.harmsEnemies && Overlaps(bossRect, bomb.GetRectangle())) {
            boss.Damage(BombDamage());
            bomb.Explode();
        }
    }
    for (KetchapBall& ball : ketchapBalls) {
        if (!ball.inUse || !ball.GetAttackable()) continue;
        if (Overlaps(bossRect, ball.GetRectangle())) {
            boss.Damage(KetchapDamage());
            ball.Disable();
        }
    }
    // Each harmful effect hurts the boss on every frame the boss's centre stays within its radius.
    for (EffectBase* effect : effects) {
        if (effect == nullptr || !effect->harmsEnemies) continue;
        // The boss is hurt at exactly the radius, where the others are not.
        if (effect->radius >= GetPointsDistance(bx, by, effect->x, effect->y)) boss.Damage(BombDamage());
    }
}

// The enemy's score is multiplied by factor, and the label shows those multiplied points at the
// enemy's position.
void LevelScene::Score(EnemyBase const& enemy, int factor) {
    const int points = enemy.GetScore() * factor;
    player.score += points;
    AddLabel(new GameLabel(enemy.x, enemy.y, points));
}

void LevelScene::Update_Enemies(Rectangle_t const& heroRect, Rectangle_t const& area) {
    // Slots are cleared through the reference, and the enemy object itself stays with its map
    // template.
    for (EnemyBase*& enemy : enemies) {
        if (enemy == nullptr) continue;
        enemy->Update();
        const Rectangle_t r = enemy->GetRectangle();
        if (!enemy->IsDisappearing()) {
            enemy->OnPlayerAttack(player);
            // Touching the enemy deals 1 damage on each frame of overlap.
            if (Overlaps(r, heroRect)) player.Damage(1);
        }
        EnemyTemplate* placed = enemy->enemyTemplate;
        if (enemy->IsDead()) {
            // Gone for the rest of the stage.
            if (placed != nullptr) {
                placed->enabled = false;
                placed->spawned = false;
            }
            enemy = nullptr;
        } else if (!Overlaps(r, area)) {
            if (placed != nullptr) placed->spawned = false;
            enemy = nullptr;
        }
    }
}

void LevelScene::Update_Bombs(Rectangle_t const& heroRect, Rectangle_t const& area) {
    // The loop is indexed so that the pairing loop below can skip the bomb itself.
    for (int i = 0; i < BombCount; ++i) {
        Bomb& bomb = bombs[i];
        if (!bomb.inUse) continue;
        bomb.Update();
        const Rectangle_t b = bomb.GetRectangle();
        if (bomb.harmsEnemies) {
            // One bomb hurts every enemy it overlaps, exploded already or not.
            for (EnemyBase* enemy : enemies) {
                if (enemy == nullptr || enemy->IsDisappearing() || !Overlaps(b, enemy->GetRectangle()))
                    continue;
                bomb.Explode();
                enemy->Damage(BombDamage());
                if (enemy->IsDisappearing()) {
                    // A bomb kill starts an explosion at chain 0 and scores at factor 1.
                    enemy->Explode(0);
                    Score(*enemy, 1);
                }
            }
        } else if (Overlaps(heroRect, b)) {
            bomb.Explode();
            player.Damage(1);
        }
        // A hero bomb and an enemy bomb that overlap both explode. The break stops after the first
        // such pair.
        for (int j = 0; j < BombCount; ++j) {
            Bomb& other = bombs[j];
            if (j == i || !other.inUse) continue;
            // Bombs of the same side pass through each other.
            if (bomb.harmsEnemies != other.harmsEnemies && Overlaps(b, other.GetRectangle())) {
                bomb.Explode();
                other.Explode();
                break;
            }
        }
        // The slot is freed once the bomb is dead or has left the active area.
        if (bomb.IsDead() || !Overlaps(b, area)) bomb.inUse = false;
    }
}

void LevelScene::Update_Ketchap(Rectangle_t const& area) {
    for (KetchapBall& ball : ketchapBalls) {
        if (!ball.inUse) continue;
        ball.Update();
        const Rectangle_t k = ball.GetRectangle();
        if (ball.GetAttackable()) {
            // Every enemy the ball overlaps is hit, though the first hit disables it.
            for (EnemyBase* enemy : enemies) {
                if (enemy == nullptr || enemy->IsDisappearing() || !Overlaps(k, enemy->GetRectangle()))
                    continue;
                enemy->Damage(KetchapDamage());
                ball.Disable();
                // A kill by ketchup scores but makes no explosion.
                if (enemy->IsDisappearing()) Score(*enemy, 1);
            }
        }
        // A ball outside the active area frees its slot even if it is still live.
        if (ball.IsDead() || !Overlaps(ball.GetRectangle(), area)) ball.inUse = false;
    }
}

void LevelScene::Update_Items(Rectangle_t const& heroRect, Rectangle_t const& area) {
    for (ItemBase*& item : items) {
        if (item == nullptr) continue;
        item->Update();
        // A pickup applies the item, shows a label with the item's type beside the hero, and lets
        // the check below delete the item in the same pass.
        if (Overlaps(heroRect, item->GetRectangle())) {
            player.OnItemGet(*item);
            AddLabel(new GameLabel(player.x + 20, player.y, item->type));
            item->alive = false;
        }
        if (!item->alive || !Overlaps(item->GetRectangle(), area)) {
            delete item;
            item = nullptr;
        }
    }
}

void LevelScene::Update_Effects() {
    for (EffectBase*& effect : effects) {
        if (effect == nullptr) continue;
        effect->Update();
        // Effects that harm enemies test each enemy's centre against the radius. The others are
        // aimed at the hero's centre.
        if (effect->harmsEnemies) {
            for (EnemyBase* enemy : enemies) {
                if (enemy == nullptr) continue;
                int ex = 0;
                int ey = 0;
                enemy->GetRectangle().GetCenterPosition(&ex, &ey);
                const float distance = GetPointsDistance(ex, ey, effect->x, effect->y);
                // An enemy counts only when strictly inside the radius. Enemies already
                // disappearing are skipped, so each kill scores once.
                if (!(effect->radius > distance) || enemy->IsDisappearing()) continue;
                enemy->Damage(BombDamage());
                if (enemy->IsDisappearing()) {
                    const int chain = ChainOf(*effect);
                    enemy->Explode(chain);
                    // The chain doubles the points: chain 0 gives x1, chain 3 gives x8, and chain
                    // 8 or more gives x256. A negative chain is clamped to 0.
                    Score(*enemy, 1 << std::clamp(chain, 0, kMaxChainSteps));
                }
            }
        } else {
            int hx = 0;
            int hy = 0;
            player.GetRectangle().GetCenterPosition(&hx, &hy);
            // The hero takes 1 damage on each frame he is inside the radius.
            if (effect->radius > GetPointsDistance(hx, hy, effect->x, effect->y)) player.Damage(1);
        }
        if (effect->IsDead()) {
            delete effect;
            effect = nullptr;
        }
    }
}

void LevelScene::Update_Labels() {
    for (GameLabel*& label : labels) {
        if (label == nullptr) continue;
        label->Update();
        if (label->IsDead()) {
            delete label;
            label = nullptr;
        }
    }
}

void LevelScene::Update_Pause() {
    // While paused the music fades toward 15, and Update_Normal fades it back toward 25.
    FadeOut(15);
    InputManager& input = InputManager::Instance();
    if (input.KeyPressedOnce(KEY_INPUT_UP)) {
        // Adding 2 modulo 3 moves the cursor up one entry with wrap-around, so from 0 it goes to
        // 2.
        pauseCursor = (pauseCursor + 2) % 3;
        PlaySound(SoundSlot::Cursor);
    } else if (input.KeyPressedOnce(KEY_INPUT_DOWN)) {
        pauseCursor = (pauseCursor + 1) % 3;
        PlaySound(SoundSlot::Cursor);
    }
    if (!input.KeyPressedOnce(KEY_INPUT_Z)) return;
    switch (pauseCursor) {
    case 0:
        paused = false;
        PlaySound(SoundSlot::Back);
        break;
    case 1:
        // Scene requests 2 to 4 make the stages of options 0 to 2.
        OnSceneChange(static_cast<SceneType>(static_cast<int>(option) + 2));
        PlaySound(SoundSlot::Confirm);
        break;
    default:
        OnSceneChange(SceneType_Opening);
        PlaySound(SoundSlot::Confirm);
        break;
    }
}

void LevelScene::Update_End(int jingle, SceneType next) {
    // stateTimer drives the veil alpha, the game-over pieces and the caption in Draw, while the
    // music fades toward 0.
    stateTimer += 1;
    FadeOut(0);
    // The equality test plays the jingle once, on the single frame the timer reaches JingleFrame.
    if (stateTimer == JingleFrame) PlaySound(jingle);
    // Asked again every frame until the manager takes the stage away.
    if (InputManager::Instance().KeyPressedOnce(KEY_INPUT_Z) || stateTimer >= EndRequestFrame)
        OnSceneChange(next);
}

void LevelScene::Update_GameOver() {
    Update_End(SoundSlot::GameOverJingle, SceneType_Opening);
}

void LevelScene::Update_GameClear() {
    Update_End(SoundSlot::Fanfare, SceneType_Ending);
}
