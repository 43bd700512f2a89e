// The one place that knows every kind of scene: add a scene here when it exists.
#include "DemoScene.h"
#include "EndingScene.h"
#include "LevelScene.h"
#include "OpeningScene.h"
#include "SceneManager.h"
#include "TutorialScene.h"

Scene* SceneManager::CreateScene(SceneType type) {
    switch (type) {
    case SceneType_Attract:
        // Tutorial and demonstration in turn, the tutorial first.
        if (lastAttractScene == 6) {
            lastAttractScene = 8;
            return new TutorialScene(this);
        }
        lastAttractScene = 6;
        return new DemoScene(this, false);
    case SceneType_Ending:
        return new EndingScene(this);
    case SceneType_Level:
    case SceneType_LevelHard:
    case SceneType_LevelUnlimited:
        return new LevelScene(this, static_cast<LevelScene::Option>(type - SceneType_Level));
    case SceneType_ClumsyDemo:
        return new DemoScene(this, true);
    case SceneType_Tutorial:
        return new TutorialScene(this);
    case SceneType_Opening:
    default:
        return new OpeningScene(this);
    }
}
