// Every image and sound of the game, addressed by slot numbers.
#pragma once

// Image slots: where the tables in GameResourses.cpp load each picture, or the first piece of a
// strip. Slots 3-9, 14-19, 24-29 and 39 stay empty.
namespace GraphSlot {
inline constexpr int Zuvivad = 0;          // 3 frames
inline constexpr int Moai = 10;            // 4 frames
inline constexpr int GyuttoE = 20;         // 4 frames
inline constexpr int Items = 30;           // 9 pieces; item type t is drawn with Items + t
inline constexpr int BombIcon = Items + 1; // the bomb item: also the menu cursor and a falling bomb
inline constexpr int RollingBomb = 40;     // 4 pieces
inline constexpr int Wallpaper = 44;
inline constexpr int TitleLettering = 45;
inline constexpr int Boss = 46;
inline constexpr int HeroWalk = 47;  // 4 pieces
inline constexpr int HeroThrow = 51; // 4 pieces
inline constexpr int HeroCannon = 55;
inline constexpr int Explosion = 56; // 11 pieces
inline constexpr int Tiles = 67;     // 15 pieces; tile code c is drawn with Tiles + c
inline constexpr int GameOver = 82;  // 8 pieces
inline constexpr int GameOverCaption = 90;
inline constexpr int GameClearCaption = 91;
} // namespace GraphSlot

// Sound slots: where the tables in GameResourses.cpp load each sound. Cursor, BossHurt, Back and
// slot 20 have no file: their handle stays 0 and their plays are silent.
namespace SoundSlot {
inline constexpr int TitleMusic = 0;
inline constexpr int StageMusic = 1;
inline constexpr int EndingMusic = 2;
inline constexpr int Jump = 3;  // the hero's and the boss's
inline constexpr int Blast = 4; // a bomb's, and a GyuttoE's at the end of its fuse
inline constexpr int EnemyBlast = 5;
inline constexpr int Throw = 6; // the hero's and the boss's
inline constexpr int HeroHurt = 7;
inline constexpr int Cursor = 8;
inline constexpr int BossHurt = 9;
inline constexpr int Fuse = 10;
inline constexpr int KetchapRefill = 11;
inline constexpr int KetchapMaxUp = 12;
inline constexpr int Confirm = 13; // menus, leaving the tutorial or demonstration, a hit-point refill
inline constexpr int HpMaxUp = 14;
inline constexpr int BombRefill = 15;
inline constexpr int BombMaxUp = 16;
inline constexpr int Cannon = 17; // looped while the cannon fires
inline constexpr int HeroDeath = 18;
inline constexpr int GameOverJingle = 19;
inline constexpr int Fanfare = 21; // the game clear and the title's hidden jumps
inline constexpr int Back = 22;    // a menu left, the pause toggled
} // namespace SoundSlot

// One loaded sound with its loop-start position.
class Music {
public:
    // True when the platform gave a valid handle.
    bool LoadMusic(const char* path, int loopPosition);
    // From the beginning at full volume, looped or once.
    void Play(bool loop);
    // 0 silent to 255 full; stays on the sound for its later plays.
    void SetVolume(int volume);
    // -255 left only to 255 right only; only Brisel applies it, and it stays on the sound.
    void SetPan(int pan);
    void Stop();

    int handle = 0; // -1 when loading failed, 0 in a slot never loaded
    int loopPosition = 0;
};

class GameResourse {
public:
    static constexpr int GraphCount = 92;
    static constexpr int SoundCount = 23;

    static GameResourse& Instance();

    // Every image and every sound; once at start-up.
    int InitializeResourses();
    // The images again, into the same slots; one frame after a window switch.
    int InitializeGraphic();
    // Releases every image and screen.
    int DisposeGraphic();
    // Releases every image, screen and sound; at shutdown.
    int DisposeResourses();

    int graph[GraphCount] = {};
    Music sound[SoundCount];

    GameResourse(const GameResourse&) = delete;
    GameResourse& operator=(const GameResourse&) = delete;

private:
    GameResourse() = default;
};
