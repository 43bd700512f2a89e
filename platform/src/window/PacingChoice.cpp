/*
 * Decides the frame pace from the run's situation and formats the start-up line that names it.
 * WantsVerticalSync is asked before the renderer exists. ChoosePace then combines that wish with
 * what the renderer granted, so a 60 Hz display whose vertical sync was refused falls to the
 * timer.
 */
#include "window/PacingChoice.h"

#include <cstdio>

namespace Platform {
namespace {

// 59.94 Hz displays count as 60; the game's speed then differs by a tenth of a percent.
constexpr double kLowestSixtyHz = 59.0;
constexpr double kHighestSixtyHz = 61.0;

bool RunsAtSixtyHz(double refreshHz) {
    return refreshHz >= kLowestSixtyHz && refreshHz <= kHighestSixtyHz;
}

} // namespace

bool WantsVerticalSync(const PacingSituation& situation) {
    return situation.pacedFlip && !situation.unpaced && !situation.headless &&
           RunsAtSixtyHz(situation.refreshHz);
}

FramePace ChoosePace(const PacingSituation& situation) {
    // Self-pacing flavours and unpaced runs both get None; DescribePace tells them apart by
    // pacedFlip.
    if (!situation.pacedFlip || situation.unpaced) return FramePace::None;
    if (WantsVerticalSync(situation) && situation.vsyncGranted) return FramePace::VerticalBlank;
    return FramePace::Timer;
}

std::string DescribePace(FramePace pace, const PacingSituation& situation) {
    char rate[32];
    // %g drops trailing zeros, so a rate of 60 prints as "a 60 Hz display".
    if (situation.headless)
        std::snprintf(rate, sizeof rate, "no display");
    else if (situation.refreshHz > 0)
        std::snprintf(rate, sizeof rate, "a %g Hz display", situation.refreshHz);
    else
        std::snprintf(rate, sizeof rate, "a display of unknown rate");
    std::string line = "exbplatform: pacing: ";
    switch (pace) {
    case FramePace::VerticalBlank:
        return line + "vertical blank of " + rate;
    case FramePace::Timer:
        line += std::string("timer at 60 frames a second (") + rate;
        if (WantsVerticalSync(situation)) line += ", vertical sync not honoured";
        return line + ")";
    case FramePace::None:
        break;
    }
    return line + (situation.pacedFlip ? "none (unpaced)" : "15 ms wait after each flip");
}

} // namespace Platform
