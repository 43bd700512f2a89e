// Reads a sound file (Ogg Vorbis or WAV, told apart by their first bytes) into a Sound.
#pragma once

#include "sound/Sound.h"

#include <memory>
#include <string>

namespace Platform {

// streamed: an Ogg file stays open and is decoded while it plays. Other Ogg files are decoded on a
// worker thread. Only an Ogg file's headers are read here; damage past them is found on the worker and
// reported under reportName once, as is an effect longer than a sound in memory may be. WAV files are
// decoded now. Returns null with the reason when the file cannot be used.
std::unique_ptr<Sound> LoadSoundFile(const std::string& path, bool streamed, int voiceCount,
                                     std::string& reason, const std::string& reportName);

} // namespace Platform
