// Reads a sound file (Ogg Vorbis or WAV, told apart by their first bytes) into a Sound.
#pragma once

#include "Sound.h"

#include <memory>
#include <string>

// streamed: an Ogg file stays open and is decoded while it plays. Other Ogg files are decoded on a
// worker thread. Only the Ogg file's first pages and last page are read here; libvorbisfile opens it on
// the worker, so damage past the first page is found there and reported under reportName once. WAV
// files are decoded now. Returns null with the reason when the file cannot be used.
std::unique_ptr<Sound> LoadSoundFile(const std::string& path, bool streamed, int voiceCount,
                                     std::string& reason, const std::string& reportName);
