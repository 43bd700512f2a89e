// Fonts and text drawing: started and stopped with the platform; the font settings outlive both.
#pragma once

namespace Platform::Text {

bool Start();
void Stop();
// Back to the default font settings (PlatformAutomation::Reset).
void ResetSettings();

} // namespace Platform::Text
