// Every image and sound of the game, addressed by slot numbers.
#pragma once

// One loaded sound with its loop-start position.
class Music {
public:
    bool LoadMusic(const char* path, int loopPosition);
    void Play(bool loop);
    void SetVolume(int volume);
    void SetPan(int pan);
    void Stop();

    int handle = 0;
    int loopPosition = 0;
};

class GameResourse {
public:
    static constexpr int GraphCount = 92;
    static constexpr int SoundCount = 23;

    static GameResourse& Instance();

    int InitializeResourses();
    int InitializeGraphic();
    int DisposeGraphic();
    int DisposeResourses();

    int graph[GraphCount] = {};
    Music sound[SoundCount];

private:
    GameResourse() = default;
};
