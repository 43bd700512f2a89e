/*
 * Loads every picture and sound into fixed slots of the GameResourse singleton from two tables,
 * and frees them through the platform. InitializeResourses loads the pictures first, then the
 * music streamed from file, then the effects held in memory, each with its loop point. Music wraps
 * one sound handle, and its methods drive that handle. Loading needs the platform started, and
 * disposal must come before DxLib_End.
 */
#include "GameResourse.h"

#include "Deliverable.h"
#include "DxLib.h"

namespace {

// A sheet of count frames cut into xCount by yCount cells of width by height, stored in
// consecutive slots from firstSlot. Rows with count 1 load the whole picture, and their sizes of 0
// are not used.
struct ImageRow {
    const char* path;
    int count, xCount, yCount, width, height;
    int firstSlot;
};

// Load order matters only for handle numbering; slots are fixed.
constexpr ImageRow kImages[] = {
    {"graphics/1gou.png", 3, 3, 1, 64, 64, GraphSlot::Zuvivad},
    {"graphics/2gou.png", 4, 4, 1, 64, 64, GraphSlot::Moai},
    {"graphics/3gou.png", 4, 4, 1, 64, 64, GraphSlot::GyuttoE},
    {"graphics/item.png", 9, 9, 1, 64, 64, GraphSlot::Items},
    {"graphics/kagu.png", 15, 5, 3, 64, 64, GraphSlot::Tiles},
    {"graphics/brisel.png", 4, 4, 1, 64, 64, GraphSlot::RollingBomb},
    {"graphics/o-zi.png", 4, 4, 1, 64, 64, GraphSlot::HeroWalk},
    {"graphics/投げる.png", 4, 4, 1, 64, 64, GraphSlot::HeroThrow},
    {"graphics/けちゃぷほーo-zi.png", 1, 1, 1, 0, 0, GraphSlot::HeroCannon},
    {"graphics/kabegami.png", 1, 1, 1, 0, 0, GraphSlot::Wallpaper},
    {"graphics/red_checker.png", 1, 1, 1, 0, 0, GraphSlot::Boss},
    {"graphics/title_font.png", 1, 1, 1, 0, 0, GraphSlot::TitleLettering},
    {"graphics/gameclear_font.png", 1, 1, 1, 0, 0, GraphSlot::GameClearCaption},
    {"graphics/Explode/Explosion.png", 11, 10, 2, 80, 80, GraphSlot::Explosion},
    {"graphics/Gameover.png", 8, 8, 1, 64, 100, GraphSlot::GameOver},
    {"graphics/gameover_font.png", 1, 1, 1, 0, 0, GraphSlot::GameOverCaption},
};

// A loopPosition of 0 sets no loop point.
struct SoundRow {
    int slot;
    const char* path;
    int loopPosition;
};

// Loop positions are sample positions, applied only in the Brisel build.
constexpr SoundRow kMusic[] = {
    {SoundSlot::TitleMusic, "music/title.ogg", 0},
    {SoundSlot::StageMusic, "music/Advance of Prince-Red=Check.ogg", 4562944},
    {SoundSlot::EndingMusic, "music/ending.ogg", 3770550},
};

// Cursor, BossHurt, Back and slot 20 have no file.
constexpr SoundRow kEffects[] = {
    {SoundSlot::Jump, "music/SE/jump01.ogg", 0},
    {SoundSlot::Blast, "music/SE/explosion01.ogg", 0},
    {SoundSlot::EnemyBlast, "music/SE/explotion02.ogg", 0},
    {SoundSlot::Throw, "music/SE/throw.ogg", 0},
    {SoundSlot::HeroHurt, "music/SE/damege01.wav", 0},
    {SoundSlot::Fuse, "music/SE/ticktack.ogg", 0},
    {SoundSlot::KetchapRefill, "music/SE/recover01.ogg", 0},
    {SoundSlot::KetchapMaxUp, "music/SE/recover02.ogg", 0},
    {SoundSlot::Confirm, "music/SE/up01.ogg", 0},
    {SoundSlot::HpMaxUp, "music/SE/up02.ogg", 0},
    {SoundSlot::BombRefill, "music/SE/up03.ogg", 0},
    {SoundSlot::BombMaxUp, "music/SE/up04.ogg", 0},
    {SoundSlot::Cannon, "music/SE/babble02.ogg", 0},
    {SoundSlot::HeroDeath, "music/SE/end.ogg", 0},
    {SoundSlot::GameOverJingle, "music/SE/gameover.ogg", 0},
    {SoundSlot::Fanfare, "music/SE/notion.ogg", 0},
};

} // namespace

GameResourse& GameResourse::Instance() {
    // A function-local static, built on the first call and shared by every caller.
    static GameResourse instance;
    return instance;
}

int GameResourse::InitializeResourses() {
    InitializeGraphic();
    // The data type applies to sounds created after the call, so music streams from its file while
    // the effects below are decoded into memory.
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    for (const SoundRow& row : kMusic) {
        // A failed load leaves the handle at -1. Its result is ignored, and this method returns 0
        // in all cases.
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
        // LoadDivGraph writes count handles starting at graph[firstSlot]. For example, kagu.png
        // fills Tiles through Tiles + 14 with its 5 by 3 cells of 64 by 64.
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
    // This frees every graphic the platform holds, not only these slots, and it leaves sounds
    // loaded.
    InitGraph(0);
    return 0;
}

int GameResourse::DisposeResourses() {
    // The handles kept in graph and sound are not reset after the release.
    InitGraph(0);
    InitSoundMem(0);
    return 0;
}

bool Music::LoadMusic(const char* path, int loopPosition) {
    this->loopPosition = loopPosition;
    // LoadSoundMem returns -1 on failure, and that value becomes this method's result.
    handle = LoadSoundMem(path, 3, -1);
    if constexpr (kBrisel) {
        // BriselSub keeps loopPosition but never applies it.
        if (loopPosition != 0 && handle != -1) {
            SetLoopSamplePosSoundMem(loopPosition, handle);
        }
    }
    return handle != -1;
}

void Music::Play(bool loop) {
    // Every play starts at full volume, whatever a fade left behind.
    ChangeVolumeSoundMem(255, handle);
    // The last argument restarts playback from the beginning. The non-loop mode plays once without
    // waiting.
    PlaySoundMem(handle, loop ? DX_PLAYTYPE_LOOP : DX_PLAYTYPE_BACK, 1);
}

void Music::SetVolume(int volume) {
    ChangeVolumeSoundMem(volume, handle);
}

void Music::SetPan(int pan) {
    // Pan has an effect only in Brisel, and the other build discards it.
    if constexpr (kBrisel) {
        ChangePanSoundMem(pan, handle);
    } else {
        (void)pan;
    }
}

void Music::Stop() {
    StopSoundMem(handle);
}
