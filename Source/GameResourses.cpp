#include "GameResourse.h"

#include "Deliverable.h"
#include "DxLib.h"

namespace {

struct ImageRow {
    const char* path;
    int count, xCount, yCount, width, height;
    int firstSlot;
};

// Load order matters only for handle numbering; slots are fixed.
constexpr ImageRow kImages[] = {
    {"graphics/1gou.png", 3, 3, 1, 64, 64, 0},
    {"graphics/2gou.png", 4, 4, 1, 64, 64, 10},
    {"graphics/3gou.png", 4, 4, 1, 64, 64, 20},
    {"graphics/item.png", 9, 9, 1, 64, 64, 30},
    {"graphics/kagu.png", 15, 5, 3, 64, 64, 67},
    {"graphics/brisel.png", 4, 4, 1, 64, 64, 40},
    {"graphics/o-zi.png", 4, 4, 1, 64, 64, 47},
    {"graphics/投げる.png", 4, 4, 1, 64, 64, 51},
    {"graphics/けちゃぷほーo-zi.png", 1, 1, 1, 0, 0, 55},
    {"graphics/kabegami.png", 1, 1, 1, 0, 0, 44},
    {"graphics/red_checker.png", 1, 1, 1, 0, 0, 46},
    {"graphics/title_font.png", 1, 1, 1, 0, 0, 45},
    {"graphics/gameclear_font.png", 1, 1, 1, 0, 0, 91},
    {"graphics/Explode/Explosion.png", 11, 10, 2, 80, 80, 56},
    {"graphics/Gameover.png", 8, 8, 1, 64, 100, 82},
    {"graphics/gameover_font.png", 1, 1, 1, 0, 0, 90},
};

struct SoundRow {
    int slot;
    const char* path;
    int loopPosition;
};

constexpr SoundRow kMusic[] = {
    {0, "music/title.ogg", 0},
    {1, "music/Advance of Prince-Red=Check.ogg", 4562944},
    {2, "music/ending.ogg", 3770550},
};

// Slots 8, 9, 20 and 22 have no file: their handle stays 0 and their plays are silent.
constexpr SoundRow kEffects[] = {
    {3, "music/SE/jump01.ogg", 0},     {4, "music/SE/explosion01.ogg", 0}, {5, "music/SE/explotion02.ogg", 0},
    {6, "music/SE/throw.ogg", 0},      {7, "music/SE/damege01.wav", 0},    {10, "music/SE/ticktack.ogg", 0},
    {11, "music/SE/recover01.ogg", 0}, {12, "music/SE/recover02.ogg", 0},  {13, "music/SE/up01.ogg", 0},
    {14, "music/SE/up02.ogg", 0},      {15, "music/SE/up03.ogg", 0},       {16, "music/SE/up04.ogg", 0},
    {17, "music/SE/babble02.ogg", 0},  {18, "music/SE/end.ogg", 0},        {19, "music/SE/gameover.ogg", 0},
    {21, "music/SE/notion.ogg", 0},
};

} // namespace

GameResourse& GameResourse::Instance() {
    static GameResourse instance;
    return instance;
}

int GameResourse::InitializeResourses() {
    InitializeGraphic();
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    for (const SoundRow& row : kMusic) {
        sound[row.slot].LoadMusic(row.path, row.loopPosition);
    }
    SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMNOPRESS);
    for (const SoundRow& row : kEffects) {
        sound[row.slot].LoadMusic(row.path, row.loopPosition);
    }
    return 0;
}

int GameResourse::InitializeGraphic() {
    for (const ImageRow& row : kImages) {
        if (row.count == 1) {
            graph[row.firstSlot] = LoadGraph(row.path);
        } else {
            LoadDivGraph(row.path, row.count, row.xCount, row.yCount, row.width, row.height,
                         &graph[row.firstSlot]);
        }
    }
    return 0;
}

int GameResourse::DisposeGraphic() {
    InitGraph(0);
    return 0;
}

int GameResourse::DisposeResourses() {
    InitGraph(0);
    InitSoundMem(0);
    return 0;
}

bool Music::LoadMusic(const char* path, int loopPosition) {
    this->loopPosition = loopPosition;
    handle = LoadSoundMem(path, 3, -1);
    if constexpr (kBrisel) {
        if (loopPosition != 0 && handle != -1) {
            SetLoopSamplePosSoundMem(loopPosition, handle);
        }
    }
    return handle != -1;
}

void Music::Play(bool loop) {
    // Every play starts at full volume, whatever a fade left behind.
    ChangeVolumeSoundMem(255, handle);
    PlaySoundMem(handle, loop ? DX_PLAYTYPE_LOOP : DX_PLAYTYPE_BACK, 1);
}

void Music::SetVolume(int volume) {
    ChangeVolumeSoundMem(volume, handle);
}

void Music::SetPan(int pan) {
    if constexpr (kBrisel) {
        ChangePanSoundMem(pan, handle);
    } else {
        (void)pan;
    }
}

void Music::Stop() {
    StopSoundMem(handle);
}
