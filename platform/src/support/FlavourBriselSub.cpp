// Linked into BriselSub, the tests, the benchmarks and the tools (exbplatform_briselsub). BriselSub
// paces itself with WaitTimer(15) after each flip.
#include "support/Automation.h"

PlatformAutomation::Flavour Platform::LinkedFlavour() {
    using PlatformAutomation::TextEncoding;
    return {.encoding = TextEncoding::Utf8, .pacedFlip = false, .pauseWhileInactive = false};
}
