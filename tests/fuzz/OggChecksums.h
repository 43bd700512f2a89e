// Ogg page checksums made right again after a mutation: libogg drops a page whose checksum is wrong
// before any decoder sees it, so without this nearly every mutated Ogg file stops there.
#pragma once

#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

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
        const long header = static_cast<long>(kHeader + page[26]);
        ogg_page view{page, header, page + header, static_cast<long>(length) - header};
        ogg_page_checksum_set(&view);
        at += length;
    }
}

} // namespace fuzz
