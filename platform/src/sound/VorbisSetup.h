// The modes of a Vorbis stream, read from its setup header without building any decoding table: all
// that is needed to tell each audio packet's block size.
#pragma once

#include <cstddef>
#include <cstdint>

struct VorbisModes {
    static constexpr int kMaxModes = 64;
    int count = 0;
    bool longBlock[kMaxModes] = {};
};

// packet: the whole setup header ("\x05vorbis" first). channels from the identification header. False
// when the header cannot be read to its end (libvorbis would refuse it too).
bool ReadVorbisModes(const uint8_t* packet, size_t bytes, int channels, VorbisModes& modes);

// The bits an audio packet's mode number takes, as libvorbis counts them.
int VorbisModeBits(int modeCount);
