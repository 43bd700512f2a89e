// Synthesises every music and sound-effect file into outDir (music/ and music/SE/).
#pragma once
#include <string>

bool GenerateAudio(const std::string& outDir);
