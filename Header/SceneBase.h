// The base of every screen of the game and the numbers with which a scene asks for the next one.
#pragma once

class SceneManager;
class Music;

// The scene a scene asks for. 0 means that no request is pending.
enum SceneType : int {
    SceneType_None = 0,
    SceneType_Opening = 1,        // title
    SceneType_Level = 2,          // stage, normal
    SceneType_LevelHard = 3,      // stage, hard
    SceneType_LevelUnlimited = 4, // stage, unlimited ammunition
    SceneType_Ending = 5,
    SceneType_Attract = 6, // tutorial and demonstration in turn, the tutorial first
    SceneType_ClumsyDemo = 7,
    SceneType_Tutorial = 8,
};

// The scene-change handler: a member function of the manager, called on the scene's manager.
using SceneChangeHandler = void (SceneManager::*)(SceneType);

class Scene {
public:
    explicit Scene(SceneManager* manager);
    virtual ~Scene();

    // Called once right after construction; the result is ignored.
    virtual bool Initialize();
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void FadeIn(int max);
    virtual void FadeOut(int min);

    // Asks the manager for another scene through the registered handler; without one nothing happens.
    void OnSceneChange(SceneType type);
    // A null handler changes nothing; otherwise it replaces the registered one.
    void AddHandler(SceneChangeHandler handler);
    void RemoveHandler();

    int GetFadeLevel() const { return fadeLevel; }
    bool HasHandler() const { return sceneChangeHandler != nullptr; }

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

protected:
    // The music fade rule shared by the scenes that play music: one level step per call,
    // the volume follows fadeLevel * 255 / fadeLength, level 0 stops the music.
    void FadeInMusic(int max, Music& music);
    void FadeOutMusic(int min, Music& music);

    SceneManager* manager;
    int fadeLevel = 25;
    int fadeLength = 25;
    SceneChangeHandler sceneChangeHandler = nullptr;
};
