// The sound operations of the platform API over the mixer. Every call is traced with its arguments.
#include "DxLib.h"

#include "sound/Mixer.h"
#include "sound/SoundLoader.h"
#include "sound/SoundSystem.h"
#include "support/Diagnostics.h"
#include "support/Trace.h"
#include "text/Encoding.h"

#include <string>

namespace {

// Writes each value in decimal with single spaces between them, so {3, -1} gives "3 -1" and an
// empty list gives an empty string.
std::string Join(std::initializer_list<long long> values) {
    std::string text;
    for (long long value : values) {
        if (!text.empty()) text += ' ';
        text += std::to_string(value);
    }
    return text;
}

// Returns result unchanged, so each caller runs its mixer call first (as this argument) and the
// trace follows it; Join's text is built only when tracing is on.
int Traced(const char* operation, std::initializer_list<long long> arguments, int result) {
    if (Platform::TraceEnabled()) Platform::Trace(operation, Join(arguments));
    return result;
}

} // namespace

using Platform::SoundSystem::GetMixer;

int SetEnableXAudioFlag(int flag) {
    // One output path on Linux: accepted, no effect.
    return Traced("SetEnableXAudioFlag", {flag}, 0);
}

// An out-of-range type returns -1 and leaves the current mode as it was. The mode applies only to
// loads that come after this call.
int SetCreateSoundDataType(int type) {
    int result = -1;
    if (type >= 0 && type <= DX_SOUNDDATATYPE_FILE) {
        // 3 streams, the others decode at load.
        Platform::SoundSystem::SetStreamedLoads(type == DX_SOUNDDATATYPE_FILE);
        result = 0;
    }
    return Traced("SetCreateSoundDataType", {type}, result);
}

// The file system gets the converted path, but errors and the trace keep the caller's own path. A
// null path returns -1 with no error report.
int LoadSoundMem(const char* path, int bufferCount, int unionHandle) {
    int handle = -1;
    if (path) {
        const std::string fsPath = Platform::PathForFileSystem(path);
        std::string reason;
        // The stored mode picks streaming or decoding at load; bufferCount becomes the voice
        // count, which the loader clamps.
        std::unique_ptr<Platform::Sound> sound = Platform::LoadSoundFile(
            fsPath, Platform::SoundSystem::StreamedLoads(), bufferCount, reason, path);
        if (sound) {
            handle = GetMixer().Add(std::move(sound));
        } else {
            Platform::ReportFileError(path, reason.c_str());
        }
    }
    if (Platform::TraceEnabled()) {
        Platform::Trace("LoadSoundMem", (path ? Platform::TraceQuote(path) : std::string("\"\"")) + ' ' +
                                            Join({bufferCount, unionHandle}) + " -> " +
                                            std::to_string(handle));
    }
    return handle;
}

// Any other play type returns -1 without reaching the mixer.
int PlaySoundMem(int handle, int playType, int topPositionFlag) {
    int result = -1;
    // 0 (play and wait) is taken as 1: nothing in the game waits for a sound to end.
    if (playType == DX_PLAYTYPE_NORMAL || playType == DX_PLAYTYPE_BACK || playType == DX_PLAYTYPE_LOOP) {
        result = GetMixer().Play(handle, playType == DX_PLAYTYPE_LOOP, topPositionFlag != 0);
    }
    return Traced("PlaySoundMem", {handle, playType, topPositionFlag}, result);
}

int StopSoundMem(int handle) {
    return Traced("StopSoundMem", {handle}, GetMixer().Stop(handle));
}

int CheckSoundMem(int handle) {
    const int result = GetMixer().IsPlaying(handle);
    if (Platform::TraceEnabled())
        Platform::Trace("CheckSoundMem", Join({handle}) + " -> " + std::to_string(result));
    return result;
}

// The API passes the volume before the handle and the mixer takes the handle first; the trace
// keeps the API's order.
int ChangeVolumeSoundMem(int volume, int handle) {
    return Traced("ChangeVolumeSoundMem", {volume, handle}, GetMixer().SetVolume(handle, volume));
}

int ChangePanSoundMem(int pan, int handle) {
    return Traced("ChangePanSoundMem", {pan, handle}, GetMixer().SetPan(handle, pan));
}

int SetLoopSamplePosSoundMem(int samplePosition, int handle) {
    return Traced("SetLoopSamplePosSoundMem", {samplePosition, handle},
                  GetMixer().SetLoopStart(handle, samplePosition));
}

int DeleteSoundMem(int handle) {
    return Traced("DeleteSoundMem", {handle}, GetMixer().Delete(handle));
}

// Every sound is deleted whatever logOutFlag says; the flag is only traced, and the result is
// always 0.
int InitSoundMem(int logOutFlag) {
    GetMixer().DeleteAll();
    return Traced("InitSoundMem", {logOutFlag}, 0);
}
