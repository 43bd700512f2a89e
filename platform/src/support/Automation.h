// The automation settings in force: the environment read at DxLib_Init (or at the first call
// that needs them), overridden by what PlatformAutomation's setters chose.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PlatformAutomation.h"

namespace Platform {

struct AutomationSettings {
    bool headless = false;
    bool unpaced = false;
    long frameLimit = 0; // <= 0: none
    bool seedOverride = false;
    int seed = 0;
    std::string inputScript;
    std::vector<std::pair<long, std::string>> screenshots;
    std::string traceFile;
    bool traceCapture = false;
    long long launchTimeNs = 0; // <= 0: no start-up report
    std::string audioCapture;   // empty: none
    std::string frameTimesFile; // empty: frame times are not recorded
};

const AutomationSettings& Automation();
// Reads the environment again (DxLib_Init does so).
void ReloadAutomationEnvironment();
// With a launch time set, tells on standard error how long the first frame took to come.
void ReportFirstFrame();

bool IsHeadless();
// The flavour in force: the linked one, unless a test set another.
PlatformAutomation::Flavour CurrentFlavour();
// Defined once per executable, by the flavour library it links (FlavourBrisel.cpp or
// FlavourBriselSub.cpp).
PlatformAutomation::Flavour LinkedFlavour();

} // namespace Platform

namespace Platform {
// Drops every programmatic override (PlatformAutomation::Reset).
void ResetAutomationOverrides();
} // namespace Platform
