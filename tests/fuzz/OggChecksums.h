// Ogg page checksums made right again after a mutation: libogg drops a page whose checksum is wrong
// before any decoder sees it, so without this nearly every mutated Ogg file stops there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, initial value 0, no final xor.
inline uint32_t OggCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Sets the checksum of every whole page in the bytes: "OggS", version 0, the rest of the 27-byte
// header, its segment table and the body that table gives. The search goes on byte by byte past
// anything that is no whole page (as libogg resynchronises), so bytes without a page, a WAV file for
// one, come back unchanged.
inline void RepairOggChecksums(uint8_t* data, size_t size) {
    constexpr size_t kHeader = 27;
    size_t at = 0;
    while (size >= kHeader && at <= size - kHeader) {
        uint8_t* page = data + at;
        size_t length = kHeader + page[26];
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0 || length > size - at) {
            ++at;
            continue;
        }
        for (size_t segment = 0; segment < page[26]; ++segment)
            length += page[kHeader + segment];
        if (length > size - at) {
            ++at;
            continue;
        }
        std::memset(page + 22, 0, 4);
        const uint32_t crc = OggCrc(page, length);
        for (int i = 0; i < 4; ++i)
            page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        at += length;
    }
}

} // namespace fuzz
