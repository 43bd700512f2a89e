/*
 * The scene base has no-op Initialize and fades, forwards scene-change requests to the manager
 * through a member-function pointer and ramps music volume with the shared fadeLevel.
 */
#include "SceneBase.h"

#include "GameResourse.h"
#include "SceneManager.h"

Scene::Scene(SceneManager* manager) : manager(manager) {}

Scene::~Scene() = default;

bool Scene::Initialize() {
    return true;
}

void Scene::FadeIn(int) {}

void Scene::FadeOut(int) {}

void Scene::OnSceneChange(SceneType type) {
    if (sceneChangeHandler != nullptr && manager != nullptr) {
        (manager->*sceneChangeHandler)(type);
    }
}

// A null handler is ignored and the current one kept.
void Scene::AddHandler(SceneChangeHandler handler) {
    if (handler == nullptr) {
        return;
    }
    RemoveHandler();
    sceneChangeHandler = handler;
}

void Scene::RemoveHandler() {
    sceneChangeHandler = nullptr;
}

void Scene::FadeInMusic(int max, Music& music) {
    fadeLevel += 1;
    if (fadeLevel > max) {
        fadeLevel = max;
    } else if (fadeLevel <= fadeLength) {
        // Volume changes only while fadeLevel is at most fadeLength: with fadeLength 60, level 30
        // gives 30 * 255 / 60 = 127.
        music.SetVolume(fadeLevel * 255 / fadeLength);
    }
}

void Scene::FadeOutMusic(int min, Music& music) {
    fadeLevel -= 1;
    if (fadeLevel < min) {
        fadeLevel = min;
    } else if (fadeLevel == 0) {
        // At exactly 0 the music stops instead of being set silent.
        music.Stop();
    } else if (fadeLevel >= 1) {
        music.SetVolume(fadeLevel * 255 / fadeLength);
    }
}
