// How ScreenFlip paces the game. Brisel waits for the vertical blank where the display runs at
// 60 Hz, so scrolling neither tears nor judders; at any other rate, or where vertical sync is not
// to be had, it keeps a 60 frames-a-second timer so the game's speed never follows the display.
// BriselSub paces itself (WaitTimer after each flip), and unpaced runs do not wait at all.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

enum class FramePace {
    None,          // the flip does not wait
    Timer,         // the flip sleeps until the next sixtieth of a second
    VerticalBlank, // the present waits for the display's vertical blank
};

struct PacingSituation {
    bool pacedFlavour = true;  // Brisel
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
// may grant vertical sync and still return at once; then most frames of a second come far
// quicker than the display's period, and the game would run fast.
class VerticalSyncWatch {
public:
    void Start(double refreshHz) {
        periodNs_ = refreshHz > 0 ? static_cast<std::int64_t>(1e9 / refreshHz) : 0;
        lastNs_ = -1;
        intervals_ = 0;
        quick_ = 0;
    }

    // Called after every present; false once a second's worth of presents shows that they do
    // not wait for the vertical blank.
    bool Presented(std::int64_t nowNs) {
        if (periodNs_ <= 0) return false;
        if (lastNs_ >= 0) {
            // A queue of a frame or two lets a few presents return at once even with vertical
            // sync; only a majority of quick ones over a second tells.
            if (nowNs - lastNs_ < periodNs_ / 2) ++quick_;
            ++intervals_;
        }
        lastNs_ = nowNs;
        if (intervals_ < kIntervalsPerVerdict) return true;
        bool honoured = quick_ * 2 <= intervals_;
        intervals_ = 0;
        quick_ = 0;
        return honoured;
    }

    static constexpr int kIntervalsPerVerdict = 60;

private:
    std::int64_t periodNs_ = 0;
    std::int64_t lastNs_ = -1;
    int intervals_ = 0;
    int quick_ = 0;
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

    // After every present; true when the pace has just fallen back to the timer.
    bool Presented(std::int64_t nowNs) {
        if (pace_ != FramePace::VerticalBlank || watch_.Presented(nowNs)) return false;
        situation_.vsyncGranted = false;
        pace_ = ChoosePace(situation_);
        return true;
    }

    FramePace Pace() const { return pace_; }
    const PacingSituation& Situation() const { return situation_; }
    std::string Describe() const { return DescribePace(pace_, situation_); }

private:
    FramePace pace_ = FramePace::None;
    PacingSituation situation_;
    VerticalSyncWatch watch_;
};

} // namespace Platform
