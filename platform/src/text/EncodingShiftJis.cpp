// Linked into Brisel: the game's texts are Shift-JIS and the paced flavour applies.
#include "Automation.h"

PlatformAutomation::TextEncoding Platform::LinkedTextEncoding() {
    return PlatformAutomation::TextEncoding::ShiftJis;
}
