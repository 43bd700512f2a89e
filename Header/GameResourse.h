// Every image and sound of the game, addressed by slot numbers.
#pragma once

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
