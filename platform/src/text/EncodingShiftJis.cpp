// Linked into Brisel: the game's texts are Shift-JIS and the paced flavour applies.
#include "support/Automation.h"
#include "text/Encoding.h"

PlatformAutomation::TextEncoding Platform::LinkedTextEncoding() {
    return PlatformAutomation::TextEncoding::ShiftJis;
}
