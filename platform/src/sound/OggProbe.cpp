#include "OggProbe.h"

#include "VorbisSetup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace OggProbe {
namespace {

constexpr size_t kPageHeaderBytes = 27;
// One read at each end covers the usual file: the header pages and the first audio page, and a last
// page of a few kilobytes. The wider tail holds any whole last page.
constexpr size_t kHeadBytes = 16384;
constexpr size_t kWideHeadBytes = 4 * kMaxPageBytes;
constexpr size_t kShortTailBytes = 16384;
constexpr size_t kTailBytes = 65536;
static_assert(kTailBytes >= kMaxPageBytes);

constexpr uint8_t kContinued = 0x01;
constexpr uint8_t kFirstPage = 0x02;

// The page checksum's table, and three more that each stand for one more zero byte after it, so that
// four bytes are taken at a time.
constexpr std::array<std::array<uint32_t, 256>, 4> kCrcTables = [] {
    std::array<std::array<uint32_t, 256>, 4> tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        tables[0][i] = r;
    }
    for (int k = 1; k < 4; ++k) {
        for (uint32_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
    }
    return tables;
}();

uint32_t Crc(uint32_t crc, const uint8_t* data, size_t size) {
    const auto& t = kCrcTables;
    for (; size >= 4; data += 4, size -= 4) {
        crc ^= static_cast<uint32_t>(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3];
        crc = t[3][crc >> 24] ^ t[2][(crc >> 16) & 0xff] ^ t[1][(crc >> 8) & 0xff] ^ t[0][crc & 0xff];
    }
    for (; size > 0; ++data, --size)
        crc = (crc << 8) ^ t[0][((crc >> 24) ^ *data) & 0xff];
    return crc;
}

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
    // The checksum is taken with its own field as zeros.
    static constexpr uint8_t kZeros[4] = {};
    uint32_t crc = Crc(0, data, 22);
    crc = Crc(crc, kZeros, 4);
    crc = Crc(crc, data + 26, page.bytes - 26);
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
    facts.blockSize[0] = 1 << shortBlock;
    facts.blockSize[1] = 1 << longBlock;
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

int64_t ParseStartOffset(const uint8_t* head, size_t size, const OggFacts& facts) {
    // The packets of the stream page by page, as libogg hands them out: the three headers, then the
    // audio packets up to the first page after the headers that states a position.
    std::vector<uint8_t> packet;
    int packets = 0;
    VorbisModes modes;
    int modeBits = 0;
    int64_t accumulated = 0;
    int lastBlock = -1;
    for (size_t at = 0;;) {
        Page page;
        const PageState state = ReadPage(head + at, size - at, page);
        if (state == PageState::Short) return -1;
        if (state == PageState::Invalid) return 0;
        at += page.bytes;
        if (page.serial != facts.serial) continue;
        const bool afterHeaders = packets >= 3;
        int segment = 0;
        if ((page.type & kContinued) == 0) {
            packet.clear();
        } else if (packet.empty()) {
            // The rest of a packet whose start was lost is skipped.
            while (segment < page.segments && page.lacing[segment] == 255)
                ++segment;
            ++segment;
        }
        const uint8_t* body = page.body;
        for (int i = 0; i < segment && i < page.segments; ++i)
            body += page.lacing[i];
        for (; segment < page.segments; ++segment) {
            packet.insert(packet.end(), body, body + page.lacing[segment]);
            body += page.lacing[segment];
            if (page.lacing[segment] == 255) continue;
            const int index = packets++;
            if (index == 2) {
                if (!ReadVorbisModes(packet.data(), packet.size(), facts.channels, modes)) return 0;
                modeBits = VorbisModeBits(modes.count);
            } else if (index > 2 && !packet.empty() && (packet[0] & 1) == 0) {
                // An audio packet: its mode number follows the type bit.
                const size_t bits = packet.size() * 8;
                int mode = -1;
                if (static_cast<size_t>(1 + modeBits) <= bits) {
                    mode = 0;
                    for (int b = 0; b < modeBits; ++b)
                        mode |= (packet[(1 + b) >> 3] >> ((1 + b) & 7) & 1) << b;
                }
                if (mode >= 0 && mode < modes.count) {
                    const int block = facts.blockSize[modes.longBlock[mode] ? 1 : 0];
                    if (lastBlock != -1) accumulated += (lastBlock + block) >> 2;
                    lastBlock = block;
                }
            }
            packet.clear();
        }
        if (afterHeaders && page.granule != -1) return std::max<int64_t>(page.granule - accumulated, 0);
    }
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
    const uint8_t* head = buffer.get();
    HeadResult result = ParseHead(head, headBytes, facts);
    int64_t offset = result == HeadResult::Ok ? ParseStartOffset(head, headBytes, facts) : 0;
    std::unique_ptr<uint8_t[]> wide;
    if ((result == HeadResult::NeedMore || offset < 0) && headBytes < fileBytes) {
        // Headers far larger than usual.
        const size_t bytes = std::min(fileBytes, kWideHeadBytes);
        wide.reset(new uint8_t[bytes]);
        head = wide.get();
        headBytes = readAt(wide.get(), bytes, 0);
        result = ParseHead(head, headBytes, facts);
        offset = result == HeadResult::Ok ? ParseStartOffset(head, headBytes, facts) : 0;
    }
    if (result == HeadResult::Unsupported) reason = "unsupported Ogg Vorbis format";
    if (result != HeadResult::Ok) return false;
    // Past what the first pages show, the start is taken as 0 until the decoder opens.
    if (offset < 0) offset = 0;

    int64_t last = -1;
    if (headBytes == fileBytes) {
        last = ParseTail(head, headBytes, facts.serial);
    } else {
        // A small window first; a wider one only when no whole page ends in it.
        for (const size_t window : {kShortTailBytes, kTailBytes}) {
            const size_t bytes = std::min(fileBytes, window);
            const size_t got = readAt(buffer.get(), bytes, static_cast<off_t>(fileBytes - bytes));
            last = ParseTail(buffer.get(), got, facts.serial);
            if (last >= 0 || bytes == fileBytes) break;
        }
    }
    facts.totalFrames = last > 0 ? std::max<int64_t>(last - offset, 0) : 0;
    return true;
}

} // namespace OggProbe
