// Draws every image file into outDir (graphics/ and graphics/Explode/).
#pragma once
#include <string>

bool GenerateImages(const std::string& outDir);
