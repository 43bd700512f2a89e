// Data files opened with FileRead_open, and the one way every reader of the platform opens a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Platform {

// The largest file each reader takes; a larger one is refused unread. Far above any file of the game.
inline constexpr std::uint64_t kMaxTextFileBytes = std::uint64_t{16} << 20;  // FileRead_*
inline constexpr std::uint64_t kMaxImageFileBytes = std::uint64_t{32} << 20; // PNG
inline constexpr std::uint64_t kMaxOggFileBytes = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kMaxWavFileBytes = std::uint64_t{32} << 20;
inline constexpr std::uint64_t kMaxFontFileBytes = std::uint64_t{64} << 20;

// OpenDataFile and ReadWholeFile keep no state: the workers read pictures' and fonts' files with them.

// Opens a file to read without ever waiting on it (a FIFO with no writer, a device): anything but a
// regular file of at most maxBytes is refused, with the reason. fsPath is a file-system path.
std::FILE* OpenDataFile(const std::string& fsPath, std::uint64_t maxBytes, std::string& reason);

// The whole of a file opened as OpenDataFile does, read into bytes (sized once from the file's size).
// what names the kind of file in the reason of a file that grew past maxBytes while it was read.
bool ReadWholeFile(const std::string& fsPath, std::uint64_t maxBytes, const char* what,
                   std::vector<std::uint8_t>& bytes, std::string& reason);

} // namespace Platform

namespace Platform::Files {

void CloseAll();
// Back to reading data files as they are (PlatformAutomation::Reset).
void ResetSettings();

} // namespace Platform::Files
