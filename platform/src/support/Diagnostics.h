// What the platform says on standard error about the data it is given.
#pragma once

namespace Platform {

// One stderr line naming a data file that could not be used, and why.
void ReportFileError(const char* path, const char* reason);

} // namespace Platform
