// How ScreenFlip paces the game. Brisel waits for the vertical blank where the display runs at
// 60 Hz, so scrolling neither tears nor judders; at any other rate, or where vertical sync is not
// to be had, it keeps a 60 frames-a-second timer so the game's speed never follows the display.
// Under the vertical blank a floor keeps presents a little under a refresh apart, so a driver that
// grants vertical sync and ignores it cannot race the game while the watch makes up its mind.
// BriselSub paces itself (WaitTimer after each flip), and unpaced runs do not wait at all.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace Platform {

enum class FramePace {
    None,          // the flip does not wait
    Timer,         // the flip sleeps until the next sixtieth of a second
    VerticalBlank, // the present waits for the display's vertical blank
};

struct PacingSituation {
    bool pacedFlip = true;     // the flavour's (Brisel's)
    bool unpaced = false;      // EXB_UNPACED
    bool headless = false;     // no display to wait for
    double refreshHz = 0;      // the window's display; 0 when the system does not say
    bool vsyncGranted = false; // the renderer reports presents synchronised to the vertical blank
};

// Whether the renderer should be asked for vertical sync (vsyncGranted is not looked at).
bool WantsVerticalSync(const PacingSituation& situation);
// The pace, once the renderer has said whether it grants vertical sync.
FramePace ChoosePace(const PacingSituation& situation);
// The start-up line on standard error that tells which pace a run took.
std::string DescribePace(FramePace pace, const PacingSituation& situation);

// Watches the times at which presents return while the vertical blank paces the game. A driver
// may grant vertical sync and still return at once; then the presents run ahead of the display,
// and the game would run fast.
class VerticalSyncWatch {
public:
    void Start(double refreshHz) {
        refreshNs_ = refreshHz > 0 ? static_cast<std::int64_t>(kRefreshShare * 1e9 / refreshHz) : 0;
        lastNs_ = -1;
        aheadNs_ = 0;
    }

    // Called after every present; false once the presents have run further ahead of the display
    // than a driver's queue lets them.
    bool Presented(std::int64_t nowNs) {
        if (refreshNs_ <= 0) return false;
        // How far ahead of the display the presents are: each one gives it a refresh more to show,
        // and the time since the one before it has shown. A stall leaves nothing ahead.
        if (lastNs_ >= 0) aheadNs_ = std::max<std::int64_t>(0, aheadNs_ + refreshNs_ - (nowNs - lastNs_));
        lastNs_ = nowNs;
        return aheadNs_ <= static_cast<std::int64_t>(kMostFramesAhead * static_cast<double>(refreshNs_));
    }

    // A driver may queue two or three frames before its presents wait. Presents that never wait,
    // at the floor's pace (PacingChoice::kPresentFloor), get further ahead within about a quarter
    // of a second.
    static constexpr double kMostFramesAhead = 2.5;
    // SDL gives the rate in whole hertz, so a display may refresh up to half a hertz faster than
    // said: time counts in slightly short refreshes, so that this never adds up.
    static constexpr double kRefreshShare = 0.98;

private:
    std::int64_t refreshNs_ = 0;
    std::int64_t lastNs_ = -1;
    std::int64_t aheadNs_ = 0;
};

// The pace in force: chosen at start-up and again whenever the display may have changed, and
// dropped from the vertical blank to the timer when the presents do not wait.
class PacingChoice {
public:
    // situation.vsyncGranted as the renderer reports it now. True when the pace or the display's
    // rate changed (always when starting).
    bool Settle(const PacingSituation& situation, bool starting) {
        FramePace pace = ChoosePace(situation);
        bool changed = starting || pace != pace_ || situation.refreshHz != situation_.refreshHz;
        pace_ = pace;
        situation_ = situation;
        watch_.Start(situation.refreshHz);
        return changed;
    }

    // While the vertical blank paces: the earliest the next present may begin, a little under a
    // refresh after the previous one began, so that presents that return at once cannot race
    // before the watch tells. Never later than an honoured present needs: that one began before
    // its blank, so the next begins before the following blank. 0 in the other paces.
    std::int64_t PresentFloorNs() const {
        if (pace_ != FramePace::VerticalBlank || lastBeginNs_ < 0) return 0;
        return lastBeginNs_ + static_cast<std::int64_t>(kPresentFloor * 1e9 / situation_.refreshHz);
    }
    void PresentBegins(std::int64_t nowNs) { lastBeginNs_ = nowNs; }

    // After every present; true when the pace has just fallen back to the timer.
    bool Presented(std::int64_t nowNs) {
        if (pace_ != FramePace::VerticalBlank || watch_.Presented(nowNs)) return false;
        situation_.vsyncGranted = false;
        pace_ = ChoosePace(situation_);
        return true;
    }

    FramePace Pace() const { return pace_; }
    std::string Describe() const { return DescribePace(pace_, situation_); }

    // Of a refresh: 70 frames a second at most at 60 Hz, and 2.5 ms to spare for the sleep's
    // wake-up before the blank.
    static constexpr double kPresentFloor = 0.85;

private:
    FramePace pace_ = FramePace::None;
    PacingSituation situation_;
    VerticalSyncWatch watch_;
    std::int64_t lastBeginNs_ = -1;
};

} // namespace Platform
