#include "EndingScene.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Deliverable.h"
#include "DxLib.h"
#include "InputManager.h"

namespace {

constexpr const char* kStaffFile = "map/staff.dat";

// FileRead_gets hands over at most 255 bytes and the terminator.
constexpr int kLineSize = 256;

struct SlideRow {
    int time;
    int slots[4];
    int count;
    int x, y;
    int hold;
};

constexpr int kWalk = GraphSlot::HeroWalk;
constexpr int kZuvivad = GraphSlot::Zuvivad;
constexpr int kMoai = GraphSlot::Moai;
constexpr int kGyuttoE = GraphSlot::GyuttoE;
constexpr int kItems = GraphSlot::Items;
constexpr int kTiles = GraphSlot::Tiles;

// The hero on a row of tiles, the enemies, the items, the boss and more tiles, in turn.
constexpr SlideRow kSlides[] = {
    {0, {kWalk, kWalk + 1, kWalk + 2, kWalk + 3}, 4, 384, 200, 180},
    {0, {kTiles + 10}, 1, 320, 264, 180},
    {0, {kTiles + 10}, 1, 384, 264, 180},
    {0, {kTiles + 10}, 1, 448, 264, 180},
    {360, {kZuvivad, kZuvivad + 1, kZuvivad + 2}, 3, 320, 200, 180},
    {720, {kMoai, kMoai + 1, kMoai + 2, kMoai + 3}, 4, 320, 200, 180},
    {1080, {kGyuttoE, kGyuttoE + 1, kGyuttoE + 2, kGyuttoE + 3}, 4, 384, 200, 180},
    {1080, {kTiles + 3}, 1, 320, 264, 180},
    {1080, {kTiles + 9}, 1, 384, 264, 180},
    {1080, {kTiles + 4}, 1, 448, 264, 180},
    {1440, {kItems + 1}, 1, 320, 200, 180},
    {1800, {kItems + 2}, 1, 320, 200, 180},
    {2160, {GraphSlot::Boss}, 1, 320, 200, 180},
    {2520, {kTiles + 2}, 1, 320, 200, 180},
    {2520, {kTiles + 7}, 1, 320, 264, 180},
    {2880, {GraphSlot::HeroCannon}, 1, 320, 200, 1080},
};
constexpr int kSlideRows = static_cast<int>(sizeof(kSlides) / sizeof(kSlides[0]));

// The fields of one credit line. A field a line does not supply keeps its last value.
struct CreditFields {
    int frame = 0;
    int x = 0;
    int y = 0;
    char text[kLineSize] = {};
};

int Clamp(long value, long low, long high) {
    return static_cast<int>(value < low ? low : (value > high ? high : value));
}

// A decimal integer as "%d" reads it (leading blanks, optional sign), held within int.
bool ParseInt(const char*& cursor, int& value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(cursor, &end, 10);
    if (end == cursor) {
        return false;
    }
    value = Clamp(parsed, INT_MIN, INT_MAX);
    cursor = end;
    return true;
}

// "frame,x,y,text": stops at the first field that is missing; the text runs to a comma or the
// line's end and is never empty.
void ParseCreditLine(const char* line, CreditFields& fields) {
    const char* cursor = line;
    int* numbers[] = {&fields.frame, &fields.x, &fields.y};
    for (int* number : numbers) {
        if (!ParseInt(cursor, *number) || *cursor != ',') {
            return;
        }
        cursor += 1;
    }
    const std::size_t length = std::strcspn(cursor, ",\n");
    if (length == 0) {
        return;
    }
    // The line came through a kLineSize buffer, so the text always fits.
    const std::size_t kept = length < sizeof(fields.text) - 1 ? length : sizeof(fields.text) - 1;
    std::memcpy(fields.text, cursor, kept);
    fields.text[kept] = '\0';
}

} // namespace

EndingScene::EndingScene(SceneManager* manager) : Scene(manager) {}

EndingScene::~EndingScene() = default;

bool EndingScene::Initialize() {
    GameResourse::Instance().sound[SoundSlot::EndingMusic].Play(true);
    LoadStaffCredit(kStaffFile);
    CreateImageSlide();
    return true;
}

bool EndingScene::LoadStaffCredit(const char* path) {
    // The slots only borrow labels of the timeline that is about to be replaced.
    for (Label*& slot : activeLabels) {
        slot = nullptr;
    }
    credits.clear();
    creditCount = 0;
    nextCredit = 0;

    const int handle = FileRead_open(path, 0);
    if (handle == 0) {
        return false;
    }

    char line[kLineSize] = {};
    int declared = 0;
    if (FileRead_gets(line, kLineSize, handle) != -1) {
        const char* cursor = line;
        ParseInt(cursor, declared);
    }

    // A count beyond the lines that follow would only repeat the last credit: the file's end
    // ends the timeline, so no count can allocate more than the file holds. The long hold still
    // goes by the declared count, so it falls on the last three declared entries only.
    CreditFields fields;
    for (int i = 0; i < declared; ++i) {
        if (FileRead_gets(line, kLineSize, handle) == -1) {
            break;
        }
        ParseCreditLine(line, fields);
        const int x = Clamp(fields.x, -PositionLimit, PositionLimit);
        const int y = Clamp(fields.y, -PositionLimit, PositionLimit);
        credits.push_back(LabelTemplate{fields.frame, std::make_unique<Label>(fields.text, x, y)});
    }
    creditCount = static_cast<int>(credits.size());

    for (int i = 0; i < creditCount; ++i) {
        Label& label = *credits[static_cast<std::size_t>(i)].label;
        if (i >= declared - HoldingCreditCount) {
            label.holdFrames = HoldingCreditFrames;
        }
        if constexpr (kBrisel) {
            label.width = GetDrawStringWidth(label.text, static_cast<int>(std::strlen(label.text)));
        }
    }

    FileRead_close(handle);
    return true;
}

void EndingScene::CreateImageSlide() {
    const GameResourse& resources = GameResourse::Instance();
    slideTimeline.assign(static_cast<std::size_t>(kSlideRows), ImageTemplate{});
    for (int i = 0; i < kSlideRows; ++i) {
        const SlideRow& row = kSlides[i];
        int handles[4] = {};
        for (int k = 0; k < row.count; ++k) {
            handles[k] = resources.graph[row.slots[k]];
        }
        ImageTemplate& entry = slideTimeline[static_cast<std::size_t>(i)];
        entry.time = row.time;
        entry.slide = ImageSlide(handles, row.count, row.x, row.y);
        entry.slide.holdFrames = row.hold;
    }
    slideCount = kSlideRows;
    std::memcpy(slideImageHandles, resources.graph, sizeof(slideImageHandles));
}

bool EndingScene::AddLabel(Label* label) {
    for (Label*& slot : activeLabels) {
        if (slot == nullptr) {
            slot = label;
            return true;
        }
    }
    return false;
}

bool EndingScene::AddImage(const ImageSlide& slide) {
    for (ImageSlide& slot : activeSlides) {
        if (!slot.active) {
            slot = slide;
            slot.active = true;
            return true;
        }
    }
    return false;
}

void EndingScene::Update() {
    timer += 1;

    const InputManager& input = InputManager::Instance();
    // The reset chord leaves the music to fade with the closing transition.
    if (input.GetResetRequestStatus()) {
        OnSceneChange(SceneType_Opening);
    }
    if (input.KeyPressedOnce(KEY_INPUT_Z) || timer >= EndFrame) {
        GameResourse::Instance().sound[SoundSlot::EndingMusic].Stop();
        OnSceneChange(SceneType_Opening);
    }

    for (Label*& slot : activeLabels) {
        if (slot != nullptr) {
            slot->Update();
            if (slot->IsDead()) {
                slot = nullptr;
            }
        }
    }

    // A credit due while every slot is taken is lost; one listed out of order is passed over.
    for (int i = nextCredit; i < creditCount; ++i) {
        const LabelTemplate& credit = credits[static_cast<std::size_t>(i)];
        if (credit.frame == timer) {
            AddLabel(credit.label.get());
            nextCredit = i;
        } else if (credit.frame > timer) {
            break;
        }
    }

    for (ImageSlide& slot : activeSlides) {
        if (slot.active) {
            slot.Update();
            if (slot.IsDead()) {
                slot.active = false;
            }
        }
    }

    for (int i = nextSlide; i < slideCount; ++i) {
        const ImageTemplate& entry = slideTimeline[static_cast<std::size_t>(i)];
        if (entry.time == timer) {
            AddImage(entry.slide);
            nextSlide = i;
        } else if (entry.time > timer) {
            break;
        }
    }
}

void EndingScene::RefreshImageHandles() {
    const GameResourse& resources = GameResourse::Instance();
    int oldHandles[GameResourse::GraphCount];
    int newHandles[GameResourse::GraphCount];
    int changed = 0;
    for (int s = 0; s < GameResourse::GraphCount; ++s) {
        const int before = slideImageHandles[s];
        if (resources.graph[s] == before) {
            continue;
        }
        // An invalid handle may stand in several slots; it says nothing about which one a slide meant.
        if (before != 0 && before != -1) {
            oldHandles[changed] = before;
            newHandles[changed] = resources.graph[s];
            changed += 1;
        }
        slideImageHandles[s] = resources.graph[s];
    }
    if (changed == 0) {
        return;
    }
    for (ImageTemplate& entry : slideTimeline) {
        entry.slide.RemapImages(oldHandles, newHandles, changed);
    }
    for (ImageSlide& slot : activeSlides) {
        slot.RemapImages(oldHandles, newHandles, changed);
    }
}

void EndingScene::Draw() {
    if (slideCount > 0) {
        RefreshImageHandles();
    }

    DrawGraph(0, 0, GameResourse::Instance().graph[GraphSlot::Wallpaper], TRUE);
    for (const Label* label : activeLabels) {
        if (label != nullptr) {
            label->Draw();
        }
    }
    for (const ImageSlide& slide : activeSlides) {
        if (slide.active) {
            slide.Draw();
        }
    }
}

void EndingScene::FadeOut(int min) {
    FadeOutMusic(min, GameResourse::Instance().sound[SoundSlot::EndingMusic]);
}
