#include "sound/SoundLoader.h"

#include "files/Files.h"
#include "sound/BackgroundDecode.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Platform {

namespace {

enum class FileKind { Unreadable, Ogg, Wav, Other };

// The sniff's open keeps to the Ogg limit, the larger one: an Ogg file goes on in the file it opened.
static_assert(kMaxOggFileBytes >= kMaxWavFileBytes);

// oggFile: the open file when it is an Ogg file.
FileKind SniffFile(const std::string& path, std::string& reason, std::FILE*& oggFile) {
    std::FILE* file = OpenDataFile(path, kMaxOggFileBytes, reason);
    if (!file) return FileKind::Unreadable;
    char magic[4] = {};
    const ssize_t got = pread(fileno(file), magic, sizeof magic, 0);
    if (got == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        oggFile = file;
        return FileKind::Ogg;
    }
    std::fclose(file);
    if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0) return FileKind::Wav;
    reason = "not an Ogg Vorbis or WAV file";
    return FileKind::Other;
}

bool LoadWav(const std::string& path, Sound& sound, std::string& reason) {
    std::vector<std::uint8_t> file;
    if (!ReadWholeFile(path, kMaxWavFileBytes, "a WAV file", file, reason)) return false;
    // A chunk that claims more than the file holds is read as far as the file goes. (SDL first asks
    // for what the claim says: address space it does not touch, or a refusal where the system gives
    // none, and then the file is refused.)
    SDL_AudioSpec wavSpec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!source || !SDL_LoadWAV_RW(source, 1, &wavSpec, &buffer, &length)) {
        reason = SDL_GetError();
        return false;
    }
    const Uint32 frameBytes = std::max<Uint32>(SDL_AUDIO_BITSIZE(wavSpec.format) / 8 * wavSpec.channels, 1);
    if (length / frameBytes > kMaxMemoryFrames) {
        SDL_FreeWAV(buffer);
        reason = TooLongForMemory();
        return false;
    }
    // To 16-bit stereo at the file's own rate; the mixer resamples.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavSpec.format, wavSpec.channels, wavSpec.freq, AUDIO_S16SYS, 2,
                          wavSpec.freq) < 0) {
        reason = SDL_GetError();
        SDL_FreeWAV(buffer);
        return false;
    }
    std::vector<Uint8> converted(static_cast<size_t>(length) *
                                 static_cast<size_t>(std::max(cvt.len_mult, 1)));
    // A file without samples is a silent sound, not an error.
    if (length > 0) std::memcpy(converted.data(), buffer, length);
    SDL_FreeWAV(buffer);
    int convertedLength = static_cast<int>(length);
    if (cvt.needed && length > 0) {
        cvt.buf = converted.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            reason = SDL_GetError();
            return false;
        }
        convertedLength = cvt.len_cvt;
    }
    if (wavSpec.freq <= 0 || wavSpec.freq > 384000) {
        reason = "unsupported WAV sample rate";
        return false;
    }
    sound.rate = wavSpec.freq;
    sound.frames = convertedLength / 4;
    sound.samples.resize(static_cast<size_t>(sound.frames) * 2);
    if (sound.frames > 0)
        std::memcpy(sound.samples.data(), converted.data(), static_cast<size_t>(sound.frames) * 4);
    return true;
}

} // namespace

std::unique_ptr<Sound> LoadSoundFile(const std::string& path, bool streamed, int voiceCount,
                                     std::string& reason, const std::string& reportName) {
    std::FILE* oggFile = nullptr;
    const FileKind kind = SniffFile(path, reason, oggFile);
    if (kind == FileKind::Unreadable || kind == FileKind::Other) return nullptr;

    auto sound = std::make_unique<Sound>();
    sound->voiceCount = std::clamp(voiceCount, 1, Sound::kMaxVoices);
    if (kind == FileKind::Wav) {
        if (!LoadWav(path, *sound, reason)) return nullptr;
        return sound;
    }
    // Music loops, so it is read seekable; an effect is read once from start to end.
    std::unique_ptr<OggDecoder> decoder = OggDecoder::Open(
        oggFile, streamed ? OggDecoder::Access::Seekable : OggDecoder::Access::Sequential, reason);
    if (!decoder) return nullptr;
    sound->rate = decoder->Rate();
    if (streamed) {
        // One play at a time: a new play restarts the stream.
        sound->voiceCount = 1;
        sound->stream = std::make_unique<SoundStream>(std::move(decoder), reportName);
        return sound;
    }
    // The samples come from a worker thread; the mixer takes them at the first play.
    sound->decoding = std::make_unique<BackgroundDecode>(std::move(decoder), reportName);
    return sound;
}

} // namespace Platform
