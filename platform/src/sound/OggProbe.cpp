#include "OggProbe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace OggProbe {
namespace {

constexpr size_t kPageHeaderBytes = 27;
// One read at each end covers the usual file: a 58-byte first page and the next header's start, and
// a last page of a few kilobytes. The wider tail holds any whole last page.
constexpr size_t kHeadBytes = 4096;
constexpr size_t kShortTailBytes = 16384;
constexpr size_t kTailBytes = 65536;
static_assert(kTailBytes >= kMaxPageBytes);

constexpr uint8_t kContinued = 0x01;
constexpr uint8_t kFirstPage = 0x02;

constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        table[i] = r;
    }
    return table;
}();

uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int64_t Le64(const uint8_t* p) {
    return static_cast<int64_t>(Le32(p) | static_cast<uint64_t>(Le32(p + 4)) << 32);
}

enum class PageState { Whole, Short, Invalid };

struct Page {
    uint8_t type = 0;
    int64_t granule = 0;
    uint32_t serial = 0;
    const uint8_t* lacing = nullptr;
    int segments = 0;
    const uint8_t* body = nullptr;
    size_t bodyBytes = 0;
    size_t bytes = 0;
};

// The page header at data: capture pattern, version 0, segment table. Short when the header or its
// table runs past size.
PageState ReadPageHeader(const uint8_t* data, size_t size, Page& page) {
    if (size < kPageHeaderBytes) return PageState::Short;
    if (std::memcmp(data, "OggS", 4) != 0 || data[4] != 0) return PageState::Invalid;
    page.type = data[5];
    page.granule = Le64(data + 6);
    page.serial = Le32(data + 14);
    page.segments = data[26];
    if (size < kPageHeaderBytes + page.segments) return PageState::Short;
    page.lacing = data + kPageHeaderBytes;
    page.bodyBytes = 0;
    for (int i = 0; i < page.segments; ++i)
        page.bodyBytes += page.lacing[i];
    page.body = page.lacing + page.segments;
    page.bytes = kPageHeaderBytes + page.segments + page.bodyBytes;
    return PageState::Whole;
}

// A whole page whose checksum holds, as libogg takes a page.
PageState ReadPage(const uint8_t* data, size_t size, Page& page) {
    const PageState header = ReadPageHeader(data, size, page);
    if (header != PageState::Whole) return header;
    if (size < page.bytes) return PageState::Short;
    uint32_t crc = 0;
    for (size_t i = 0; i < page.bytes; ++i) {
        const uint8_t byte = (i >= 22 && i < 26) ? 0 : data[i];
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xff];
    }
    return crc == Le32(data + 22) ? PageState::Whole : PageState::Invalid;
}

bool IsHeaderPacket(const uint8_t* packet, uint8_t type) {
    return packet[0] == type && std::memcmp(packet + 1, "vorbis", 6) == 0;
}

// The identification header's fields, checked as libvorbis checks them.
HeadResult ParseIdentification(const uint8_t* packet, OggFacts& facts) {
    if (!IsHeaderPacket(packet, 1) || Le32(packet + 7) != 0) return HeadResult::NotVorbis;
    const int channels = packet[11];
    const uint32_t rate = Le32(packet + 12);
    const int shortBlock = packet[28] & 0x0f;
    const int longBlock = packet[28] >> 4;
    if (channels < 1 || rate < 1 || shortBlock < 6 || longBlock < shortBlock || longBlock > 13 ||
        (packet[29] & 1) == 0)
        return HeadResult::NotVorbis;
    if (rate > 384000) return HeadResult::Unsupported;
    facts.channels = channels;
    facts.rate = static_cast<int>(rate);
    return HeadResult::Ok;
}

} // namespace

HeadResult ParseHead(const uint8_t* head, size_t size, OggFacts& facts) {
    Page first;
    switch (ReadPage(head, size, first)) {
    case PageState::Short:
        return HeadResult::NeedMore;
    case PageState::Invalid:
        return HeadResult::NotVorbis;
    case PageState::Whole:
        break;
    }
    if ((first.type & kFirstPage) == 0 || (first.type & kContinued) != 0) return HeadResult::NotVorbis;
    // The identification packet: whole on the first page, and at least as long as its fields.
    size_t packetBytes = 0;
    int segment = 0;
    while (segment < first.segments && first.lacing[segment] == 255)
        packetBytes += first.lacing[segment++];
    if (segment == first.segments) return HeadResult::NotVorbis;
    packetBytes += first.lacing[segment++];
    if (packetBytes < 30) return HeadResult::NotVorbis;
    const HeadResult identification = ParseIdentification(first.body, facts);
    if (identification != HeadResult::Ok) return identification;
    facts.serial = first.serial;

    // The comment header must at least begin: a file that stops after its first page is no sound.
    const uint8_t* next = nullptr;
    if (segment < first.segments) {
        if (first.lacing[segment] < 7) return HeadResult::NotVorbis;
        next = first.body + packetBytes;
    } else {
        Page second;
        const PageState state = ReadPageHeader(head + first.bytes, size - first.bytes, second);
        if (state == PageState::Short) return HeadResult::NeedMore;
        if (state == PageState::Invalid || second.serial != first.serial ||
            (second.type & (kFirstPage | kContinued)) != 0 || second.segments == 0 || second.lacing[0] < 7)
            return HeadResult::NotVorbis;
        if (static_cast<size_t>(second.body - head) + 7 > size) return HeadResult::NeedMore;
        next = second.body;
    }
    return IsHeaderPacket(next, 3) ? HeadResult::Ok : HeadResult::NotVorbis;
}

int64_t ParseTail(const uint8_t* tail, size_t size, uint32_t serial) {
    // The last whole page in the window, as libvorbisfile finds it; only its checksum is computed. A
    // page of another stream there means a chained file, whose length the decoding finds.
    for (size_t at = size < kPageHeaderBytes ? 0 : size - kPageHeaderBytes + 1; at-- > 0;) {
        Page page;
        if (tail[at] != 'O' || ReadPage(tail + at, size - at, page) != PageState::Whole) continue;
        return page.serial == serial && page.granule > 0 ? page.granule : 0;
    }
    return -1;
}

bool Probe(std::FILE* file, OggFacts& facts, std::string& reason) {
    reason = "not an Ogg Vorbis file";
    const int fd = fileno(file);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) return false;
    const auto fileBytes = static_cast<size_t>(info.st_size);
    // Left uninitialised: only what was read is looked at.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[std::max(kTailBytes, kHeadBytes)]);
    const auto readAt = [fd](uint8_t* into, size_t bytes, off_t offset) {
        size_t done = 0;
        while (done < bytes) {
            const ssize_t got = pread(fd, into + done, bytes - done, offset + static_cast<off_t>(done));
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        return done;
    };

    size_t headBytes = readAt(buffer.get(), std::min(fileBytes, kHeadBytes), 0);
    HeadResult result = ParseHead(buffer.get(), headBytes, facts);
    if (result == HeadResult::NeedMore && headBytes < fileBytes) {
        // A first page far larger than usual: up to two whole pages.
        std::unique_ptr<uint8_t[]> head(new uint8_t[std::min(fileBytes, 2 * kMaxPageBytes)]);
        headBytes = readAt(head.get(), std::min(fileBytes, 2 * kMaxPageBytes), 0);
        result = ParseHead(head.get(), headBytes, facts);
    }
    if (result == HeadResult::Unsupported) reason = "unsupported Ogg Vorbis format";
    if (result != HeadResult::Ok) return false;

    // A small window first; a wider one only when no whole page ends in it.
    int64_t total = -1;
    for (const size_t window : {kShortTailBytes, kTailBytes}) {
        const size_t bytes = std::min(fileBytes, window);
        const size_t got = readAt(buffer.get(), bytes, static_cast<off_t>(fileBytes - bytes));
        total = ParseTail(buffer.get(), got, facts.serial);
        if (total >= 0 || bytes == fileBytes) break;
    }
    facts.totalFrames = total > 0 ? total : 0;
    return true;
}

} // namespace OggProbe
