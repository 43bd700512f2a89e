// audiogen: synthesises every piece of music and sound effect the game loads into the given directory.
//   audiogen <game dir>
// Output is the same, byte for byte, on every run.

#include "Music.h"
#include "SoundEffects.h"
#include "SoundFile.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Vorbis quality: small files, clean enough for chip-style sounds.
constexpr float kMusicQuality = 0.35f;
constexpr float kEffectQuality = 0.4f;
// Music sits well under full scale (-6 dBFS at its peak): room for the effects on top, so those a
// player must hear stand clear of it and a blast adds to it without reaching the mixer's limit.
constexpr float kMusicPeak = 0.5f;

struct MusicFile {
    const char* path;
    Song (*make)();
    int passes; // copies of the looping pass in the file
};

// The stage and ending files hold enough passes that their loop starts (4562944 and 3770550 samples)
// fall on the start of the last pass, so both "loop from there" and "loop from the start" are seamless.
const MusicFile kMusic[] = {
    {"music/title.ogg", MakeTitleSong, 1},
    {"music/Advance of Prince-Red=Check.ogg", MakeStageSong, 3},
    {"music/ending.ogg", MakeEndingSong, 2},
};

struct EffectFile {
    const char* path;
    StereoBuffer (*make)();
};

const EffectFile kEffects[] = {
    {"music/SE/jump01.ogg", SoundEffects::Jump},
    {"music/SE/explosion01.ogg", SoundEffects::BombBlast},
    {"music/SE/explotion02.ogg", SoundEffects::EnemyBlast},
    {"music/SE/throw.ogg", SoundEffects::Throw},
    {"music/SE/damege01.wav", SoundEffects::Hurt},
    {"music/SE/ticktack.ogg", SoundEffects::TickTack},
    {"music/SE/recover01.ogg", SoundEffects::KetchupRefill},
    {"music/SE/recover02.ogg", SoundEffects::KetchupMaxUp},
    {"music/SE/up01.ogg", SoundEffects::Confirm},
    {"music/SE/up02.ogg", SoundEffects::HpMaxUp},
    {"music/SE/up03.ogg", SoundEffects::BombRefill},
    {"music/SE/up04.ogg", SoundEffects::BombMaxUp},
    {"music/SE/babble02.ogg", SoundEffects::KetchupSpray},
    {"music/SE/end.ogg", SoundEffects::Death},
    {"music/SE/gameover.ogg", SoundEffects::GameOver},
    {"music/SE/notion.ogg", SoundEffects::Fanfare},
};

// A fixed serial per file, so the Ogg bytes never change between runs.
uint32_t SerialFor(const std::string& path) {
    uint32_t h = 2166136261u;
    for (unsigned char c : path)
        h = (h ^ c) * 16777619u;
    return h;
}

class Errors {
public:
    void Add(const std::string& message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    bool Report() const {
        for (const auto& m : messages_)
            std::fprintf(stderr, "audiogen: %s\n", m.c_str());
        return messages_.empty();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

void MakeMusic(const fs::path& dir, const MusicFile& file, Errors& errors) {
    try {
        StereoBuffer pass = RenderSong(file.make(), true);
        pass.Normalize(kMusicPeak);
        WriteOggVorbis(dir / file.path, pass, file.passes, kMusicQuality, SerialFor(file.path));
    } catch (const std::exception& e) {
        errors.Add(std::string(file.path) + ": " + e.what());
    }
}

void MakeEffect(const fs::path& dir, const EffectFile& file, Errors& errors) {
    try {
        const StereoBuffer sound = file.make();
        const fs::path path = dir / file.path;
        if (path.extension() == ".wav") {
            WriteWav16(path, sound);
        } else {
            WriteOggVorbis(path, sound, 1, kEffectQuality, SerialFor(file.path));
        }
    } catch (const std::exception& e) {
        errors.Add(std::string(file.path) + ": " + e.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audiogen <output directory>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir / "music" / "SE", ec);
    if (ec) {
        std::fprintf(stderr, "audiogen: cannot create %s: %s\n", (dir / "music" / "SE").c_str(),
                     ec.message().c_str());
        return 1;
    }

    Errors errors;
    // The long pieces take the most time; each gets a thread while this one makes the effects.
    std::vector<std::thread> workers;
    for (const MusicFile& m : kMusic)
        workers.emplace_back(MakeMusic, std::cref(dir), std::cref(m), std::ref(errors));
    for (const EffectFile& e : kEffects)
        MakeEffect(dir, e, errors);
    for (auto& w : workers)
        w.join();
    return errors.Report() ? 0 : 1;
}
