// Finds the font file for a family name: a file mapped to the name, else fontconfig's choice for
// the family with Japanese coverage, else any Japanese font, else the packaged fallback.
#pragma once

#include <map>
#include <string>

namespace Platform {

// The font that setup-deps installs; it covers every CP932 character.
inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/motoya-l-cedar/MTLc3m.ttf";

// mapped: family names given files by EXT_MapFontFileToName. An empty result means no font at all.
// Safe on any thread: lookups take turns in fontconfig.
std::string ResolveFontFile(const std::string& family, const std::map<std::string, std::string>& mapped);

// Starts loading fontconfig's configuration on a worker thread (most of a first lookup's time), so
// that the first text drawn finds it ready. ResolveFontFile waits for it. Game thread only.
void PrepareFontLookup();
// Ends the loading PrepareFontLookup started: dropped if no worker has begun it, else waited for.
// Game thread only.
void EndFontLookup();

} // namespace Platform
