// Linked into BriselSub and the tests: the game's texts are UTF-8; ScreenFlip does not wait.
#include "support/Automation.h"
#include "text/Encoding.h"

PlatformAutomation::TextEncoding Platform::LinkedTextEncoding() {
    return PlatformAutomation::TextEncoding::Utf8;
}
