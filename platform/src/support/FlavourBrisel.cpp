// Linked into Brisel (exbplatform_brisel).
#include "support/Automation.h"

// Shift-JIS text with pacedFlip and pauseWhileInactive both on.
PlatformAutomation::Flavour Platform::LinkedFlavour() {
    using PlatformAutomation::TextEncoding;
    return {.encoding = TextEncoding::ShiftJis, .pacedFlip = true, .pauseWhileInactive = true};
}
