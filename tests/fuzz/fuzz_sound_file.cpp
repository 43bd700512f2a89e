// Sound loading on arbitrary bytes: written to a file, loaded as the game loads music (streamed) and
// effects (decoded at load), then played looped and mixed through a loop point. The mutator makes the
// Ogg pages' checksums right after each mutation, so that mutated pages reach the Vorbis decoder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "../../platform/src/sound/SoundSystem.h"
#include "../support/LibvorbisfileLeak.h"
#include "DxLib.h"
#include "OggChecksums.h"

#include <SDL.h>

namespace {

std::string g_path;

// SDL first asks for what a WAV chunk claims, up to 4 GB of address space that it never touches:
// nothing in the game, seconds of shadow memory under AddressSanitizer. SDL's allocations are capped
// here, which turns such a claim into the refusal that a system without the address space gives.
constexpr size_t kSdlAllocationCap = size_t{64} << 20;
SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void* CappedMalloc(size_t size) {
    return size > kSdlAllocationCap ? nullptr : sdlMalloc(size);
}
void* CappedCalloc(size_t count, size_t size) {
    return size != 0 && count > kSdlAllocationCap / size ? nullptr : sdlCalloc(count, size);
}
void* CappedRealloc(void* block, size_t size) {
    return size > kSdlAllocationCap ? nullptr : sdlRealloc(block, size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/fuzz_sound_file-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) std::abort();
    close(fd);
    g_path = pattern;
    std::atexit([] { std::remove(g_path.c_str()); });
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    SDL_SetMemoryFunctions(CappedMalloc, CappedCalloc, CappedRealloc, sdlFree);
    Platform::SoundSystem::InitializeForPull(44100);
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    fuzz::RepairOggChecksums(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // The first byte also picks a loop start, so loops of every length are tried.
    const int loopStart = size > 0 ? data[0] * 7 : 0;
    static int16_t out[2048 * 2];
    for (int type : {DX_SOUNDDATATYPE_FILE, DX_SOUNDDATATYPE_MEMNOPRESS}) {
        SetCreateSoundDataType(type);
        const int handle = LoadSoundMem(g_path.c_str(), 3, -1);
        if (handle == -1) continue;
        SetLoopSamplePosSoundMem(loopStart, handle);
        PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1);
        PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
        Platform::SoundSystem::Pull(out, 2048);
    }
    InitSoundMem();
    return 0;
}
