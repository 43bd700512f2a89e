// Small sound files written at test time, and an independent decode to compare the mixer against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundFixtures {

// PCM WAV: interleaved samples, 16 or 8 bits per sample (8-bit samples are written as value/256 + 128).
bool WriteWav(const std::string& path, int rate, int channels, int bits, const std::vector<int16_t>& samples);
// Ogg Vorbis from interleaved samples in -1..1.
bool WriteOgg(const std::string& path, int rate, int channels, const std::vector<float>& samples);
// A sine of `frequency` Hz, `frames` long, the same on every channel.
std::vector<float> Sine(int rate, int channels, double frequency, int frames, double amplitude = 0.5);
// The file decoded with ov_fopen and ov_read, as interleaved stereo (mono duplicated).
std::vector<int16_t> DecodeOggStereo(const std::string& path);
// The header pages of an Ogg Vorbis file (granule position 0), then pages of garbage whose sequence
// numbers skip: after valid headers, every read finds a hole.
std::string OggDamagedPastHeaders(const std::string& ogg);
// The file with one byte of a page replaced and that page's checksum made right again: page counts
// pages from 0, offset counts from the page's first byte.
std::string OggWithPageByte(const std::string& ogg, int page, size_t offset, char value);
// Where a page starts (npos past the last).
size_t OggPageStart(const std::string& ogg, int page);
// The file with one page's granule position set (its checksum made right).
std::string OggWithPagePosition(const std::string& ogg, int page, int64_t position);
// The setup header's first codebook made unreadable (its sync pattern), its page still well formed:
// libvorbisfile cannot open the file, though its first page is sound.
std::string OggDamagedSetup(const std::string& ogg);
// Every audio page's position moved on by offset (checksums made right), as in a file cut from a
// longer stream: libvorbisfile counts the length from the first audio page's position.
std::string OggWithGranuleOffset(const std::string& ogg, int64_t offset);
bool WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

} // namespace SoundFixtures
