// The one place that knows every kind of scene: add a scene here when it exists.
#include "EndingScene.h"
#include "LevelScene.h"
#include "OpeningScene.h"
#include "SceneManager.h"

Scene* SceneManager::CreateScene(SceneType type) {
    switch (type) {
    case SceneType_Attract:
        // Tutorial and demonstration in turn, the tutorial first.
        if (lastAttractScene == 6) {
            lastAttractScene = 8;
            // Temporary: the title stands in for the tutorial until it exists.
            return new OpeningScene(this);
        }
        lastAttractScene = 6;
        // Temporary: the title stands in for the demonstration until it exists.
        return new OpeningScene(this);
    case SceneType_Ending:
        return new EndingScene(this);
    case SceneType_Level:
    case SceneType_LevelHard:
    case SceneType_LevelUnlimited:
        return new LevelScene(this, static_cast<LevelScene::Option>(type - SceneType_Level));
    case SceneType_ClumsyDemo:
    case SceneType_Tutorial:
        // Temporary: the title stands in for the scenes that do not exist yet.
        return new OpeningScene(this);
    case SceneType_Opening:
    default:
        return new OpeningScene(this);
    }
}
