#pragma once

#include <string>
#include <vector>

namespace datagen {

// Writes the lines with CR LF ends and no BOM. The file is written beside its final name and renamed
// into place, so a failed run never leaves a half-written data file. Throws ConvertError on failure.
void WriteCrLfFile(const std::string& path, const std::vector<std::string>& lines);

} // namespace datagen
