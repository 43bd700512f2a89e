/*
 * Walks a Vorbis setup header bit by bit to reach its mode list, stepping over codebooks, time
 * entries, floors, residues and mappings without keeping any of them. BitReader reads
 * least-significant bit first across bytes. On any read past the packet end it pins its position
 * at the end, sets a sticky failure flag and returns zero, so each Skip helper can read freely and
 * check Failed once. ReadVorbisModes calls the helpers in the header's own order, because where
 * each section starts is known only after the one before it has been skipped.
 */
#include "VorbisSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Bits from the lowest of each byte up, as Vorbis packs them; reading past the end marks it spoilt.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t bytes) : data_(data), bits_(bytes * 8) {}

    // Up to 32 bits.
    uint32_t Read(int count) {
        if (count == 0) return 0;
        // Failure is sticky: with the position pinned at the end, every later Read also fails and
        // returns 0.
        if (position_ + static_cast<size_t>(count) > bits_) {
            failed_ = true;
            position_ = bits_;
            return 0;
        }
        // The eight bytes from the first one holding a wanted bit (fewer at the end of the packet).
        const size_t first = position_ >> 3;
        uint64_t window = 0;
        // Fast path when eight whole bytes remain; on big-endian hosts the swap puts byte `first`
        // in the lowest bits, as the loop below does.
        if (first + 8 <= (bits_ >> 3)) {
            std::memcpy(&window, data_ + first, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            window = __builtin_bswap64(window);
#endif
        } else {
            for (size_t i = 0; first + i < (bits_ >> 3); ++i)
                window |= uint64_t{data_[first + i]} << (8 * i);
        }
        // Eight bytes hold 32 wanted bits after a shift of at most 7. For example, position_ 13
        // and count 5 start at byte 1, shift by 5 and keep bits 13 to 17.
        const auto value = static_cast<uint32_t>((window >> (position_ & 7)) & ((uint64_t{1} << count) - 1));
        position_ += static_cast<size_t>(count);
        return value;
    }
    void Skip(uint64_t count) {
        // Compared against the remainder, so a huge count from a corrupt header cannot overflow
        // position_.
        if (count > bits_ - position_) {
            failed_ = true;
            position_ = bits_;
            return;
        }
        position_ += count;
    }
    // A sparse codebook's lengths: per entry a flag, and five bits more when it is set.
    void SkipSparseLengths(uint32_t entries) {
        // Reads each flag only while still inside the packet. Three entries flagged 1, 0, 1 take 6
        // + 1 + 6 = 13 bits; a last entry's 5 extra bits running off the end is caught by position
        // > bits_.
        size_t position = position_;
        uint32_t entry = 0;
        for (; entry < entries && position < bits_; ++entry)
            position += 1 + 5 * (data_[position >> 3] >> (position & 7) & 1);
        if (entry < entries || position > bits_) {
            failed_ = true;
            position = bits_;
        }
        position_ = position;
    }
    bool Failed() const {
        return failed_;
    }

private:
    const uint8_t* data_;
    size_t bits_;
    size_t position_ = 0;
    bool failed_ = false;
};

// Bits needed to hold value: 0 for 0, 1 for 1, 3 for 5.
int Ilog(uint32_t value) {
    int bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

// r^dimensions, or entries + 1 once it passes entries.
uint64_t PowerUpTo(uint64_t r, uint32_t dimensions, uint32_t entries) {
    uint64_t power = 1;
    for (uint32_t d = 0; d < dimensions; ++d) {
        power *= r;
        // Stopping at entries + 1 keeps power from overflowing when r is large.
        if (power > entries) return uint64_t{entries} + 1;
    }
    return power;
}

// The largest r with r^dimensions <= entries.
uint64_t Lookup1Values(uint32_t entries, uint32_t dimensions) {
    // Also keeps 1.0 / dimensions below from dividing by zero.
    if (dimensions == 0) return 0;
    // The floating-point root is only a first guess that the loops correct with exact integer
    // powers. For entries 27 and dimensions 3, a pow result of 2.9999 floors to 2, and the second
    // loop raises it to 3 because 3^3 = 27 <= 27.
    auto r = static_cast<uint64_t>(std::floor(std::pow(static_cast<double>(entries), 1.0 / dimensions)));
    while (r > 0 && PowerUpTo(r, dimensions, entries) > entries)
        --r;
    while (PowerUpTo(r + 1, dimensions, entries) <= entries)
        ++r;
    return r;
}

bool SkipCodebook(BitReader& in) {
    // A codebook that does not open with this fixed 24-bit value fails the whole header.
    if (in.Read(24) != 0x564342) return false;
    const uint32_t dimensions = in.Read(16);
    const uint32_t entries = in.Read(24);
    if (in.Read(1)) {
        // Ordered: runs of entries per length.
        in.Read(5);
        // The Failed check stops the loop, since a failed Read returns 0 and entry would never
        // advance. Each run count is sized by the entries still left, and a run overshooting
        // entries fails.
        for (uint32_t entry = 0; entry < entries && !in.Failed();) {
            entry += in.Read(Ilog(entries - entry));
            if (entry > entries) return false;
        }
    } else {
        // Sparse lengths have a per-entry flag; otherwise every entry takes exactly 5 bits.
        if (in.Read(1)) {
            in.SkipSparseLengths(entries);
        } else {
            in.Skip(uint64_t{entries} * 5);
        }
    }
    const uint32_t lookup = in.Read(4);
    // Lookup types 1 and 2 carry two 32-bit values, a 4-bit value width and a 1-bit flag before
    // their values. Type 1 has lookup1 values (27 entries of 3 dimensions give 3), type 2 has one
    // value per entry and dimension.
    if (lookup == 1 || lookup == 2) {
        in.Skip(64);
        const uint32_t valueBits = in.Read(4) + 1;
        in.Read(1);
        const uint64_t values =
            lookup == 1 ? Lookup1Values(entries, dimensions) : uint64_t{entries} * dimensions;
        in.Skip(values * valueBits);
    } else if (lookup != 0) {
        return false;
    }
    return !in.Failed();
}

bool SkipFloor(BitReader& in) {
    const uint32_t type = in.Read(16);
    if (type == 0) {
        // Floor 0: order 8, rate 16, bark map size 16, amplitude bits 6 and amplitude offset 8
        // bits, then a 4-bit book count with 8 bits per book.
        in.Skip(8 + 16 + 16 + 6 + 8);
        in.Skip((in.Read(4) + 1) * 8);
        return !in.Failed();
    }
    if (type != 1) return false;
    const uint32_t partitions = in.Read(5);
    // A 5-bit count is at most 31 and 4-bit class numbers are at most 15, so both arrays are large
    // enough.
    uint32_t partitionClass[32] = {};
    int maxClass = -1;
    for (uint32_t i = 0; i < partitions; ++i) {
        partitionClass[i] = in.Read(4);
        maxClass = std::max<int>(maxClass, static_cast<int>(partitionClass[i]));
    }
    uint32_t classDimensions[16] = {};
    for (int i = 0; i <= maxClass; ++i) {
        classDimensions[i] = in.Read(3) + 1;
        const uint32_t subclasses = in.Read(2);
        // A master book is present only when there are subclasses; 2^subclasses subclass books
        // follow at 8 bits each.
        if (subclasses) in.Read(8);
        in.Skip((uint64_t{1} << subclasses) * 8);
    }
    in.Read(2);
    const int rangeBits = static_cast<int>(in.Read(4));
    for (uint32_t i = 0; i < partitions; ++i)
        in.Skip(uint64_t{classDimensions[partitionClass[i]]} * rangeBits);
    return !in.Failed();
}

bool SkipResidue(BitReader& in) {
    if (in.Read(16) > 2) return false;
    // Begin, end and partition size, 24 bits each.
    in.Skip(24 + 24 + 24);
    const uint32_t classifications = in.Read(6) + 1;
    in.Read(8);
    int books = 0;
    for (uint32_t i = 0; i < classifications; ++i) {
        uint32_t cascade = in.Read(3);
        // The low 3 cascade bits, plus 5 high bits when flagged. Each set bit means one 8-bit book
        // number follows, so 0b101 adds 2 books.
        if (in.Read(1)) cascade |= in.Read(5) << 3;
        for (; cascade != 0; cascade >>= 1)
            books += cascade & 1;
    }
    in.Skip(static_cast<uint64_t>(books) * 8);
    return !in.Failed();
}

bool SkipMapping(BitReader& in, int channels) {
    if (in.Read(16) != 0) return false;
    const uint32_t submaps = in.Read(1) ? in.Read(4) + 1 : 1;
    if (in.Read(1)) {
        const uint32_t steps = in.Read(8) + 1;
        // Each coupling step names two channels in Ilog(channels - 1) bits each, so stereo takes 2
        // bits per step.
        in.Skip(uint64_t{steps} * 2 * Ilog(static_cast<uint32_t>(channels - 1)));
    }
    if (in.Read(2) != 0) return false;
    // The per-channel mux numbers appear only with more than one submap; each submap then takes 8
    // + 8 + 8 bits.
    if (submaps > 1) in.Skip(uint64_t{4} * channels);
    in.Skip(uint64_t{submaps} * 24);
    return !in.Failed();
}

} // namespace

int VorbisModeBits(int modeCount) {
    // Four modes need Ilog(3) = 2 bits; a single mode needs Ilog(0) = 0 bits.
    return Ilog(static_cast<uint32_t>(modeCount - 1));
}

bool ReadVorbisModes(const uint8_t* packet, size_t bytes, int channels, VorbisModes& modes) {
    // Bits are read only after the 7-byte packet type and "vorbis" prefix.
    if (bytes < 7 || packet[0] != 5 || std::memcmp(packet + 1, "vorbis", 6) != 0) return false;
    BitReader in(packet + 7, bytes - 7);
    for (uint32_t books = in.Read(8) + 1; books > 0; --books) {
        if (!SkipCodebook(in)) return false;
    }
    for (uint32_t times = in.Read(6) + 1; times > 0; --times) {
        if (in.Read(16) != 0) return false;
    }
    for (uint32_t floors = in.Read(6) + 1; floors > 0; --floors) {
        if (!SkipFloor(in)) return false;
    }
    for (uint32_t residues = in.Read(6) + 1; residues > 0; --residues) {
        if (!SkipResidue(in)) return false;
    }
    const uint32_t mappings = in.Read(6) + 1;
    for (uint32_t i = 0; i < mappings; ++i) {
        if (!SkipMapping(in, channels)) return false;
    }
    // Six bits plus one gives at most 64 modes, the size of longBlock.
    modes.count = static_cast<int>(in.Read(6)) + 1;
    for (int i = 0; i < modes.count; ++i) {
        modes.longBlock[i] = in.Read(1) != 0;
        // Window and transform types must be 0, and the mapping index must name an existing
        // mapping.
        if (in.Read(16) != 0 || in.Read(16) != 0 || in.Read(8) >= mappings) return false;
    }
    // The header ends with a framing bit that must be 1.
    return in.Read(1) == 1 && !in.Failed();
}
