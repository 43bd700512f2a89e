// Data files opened with FileRead_open.
#pragma once

namespace Platform::Files {

void CloseAll();
// Back to reading data files as they are (PlatformAutomation::Reset).
void ResetSettings();

} // namespace Platform::Files
