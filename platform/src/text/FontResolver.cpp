#include "text/FontResolver.h"

#include "support/WorkerPool.h"

#include <cstdlib>
#include <mutex>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

namespace Platform {
namespace {

// fontconfig is called from the game thread and from the workers' lookups: one call into it at a time.
std::mutex& FontconfigGuard() {
    static std::mutex guard;
    return guard;
}

// The configuration loading ahead on a worker, if PrepareFontLookup started it. Game thread only: the
// worker's job shares nothing with it but its result.
Job<bool>& Preparation() {
    static Job<bool> preparation;
    return preparation;
}

// Called with FontconfigGuard held. Loads the configuration the first time (or after FcFini); after that
// it only answers that it is there.
bool InitFontconfig() {
    return FcInit() != FcFalse;
}

// fontconfig's configuration is released at exit only when asked (leak checkers notice otherwise); a
// lookup still under way holds the guard until it ends.
void ReleaseAtExit() {
    static bool registered = (FontconfigGuard(), std::atexit([] {
                                  std::lock_guard lock(FontconfigGuard());
                                  FcFini();
                              }),
                              true);
    (void)registered;
}

bool Readable(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

// fontconfig's best match for the pattern, and whether it covers Japanese.
std::string Match(const std::string& pattern, bool* coversJapanese) {
    *coversJapanese = false;
    ReleaseAtExit();
    std::lock_guard lock(FontconfigGuard());
    if (!InitFontconfig()) return {};
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return {};
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = reinterpret_cast<const char*>(file);
        }
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs) {
            *coversJapanese =
                FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return path;
}

// fontconfig's pattern syntax gives '-', ':' ',' and '\' meanings; a family name escapes them.
std::string EscapeFamily(const std::string& family) {
    std::string escaped;
    for (char c : family) {
        if (c == '-' || c == ':' || c == ',' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

void PrepareFontLookup() {
    Job<bool>& preparation = Preparation();
    if (preparation.Valid()) return;
    ReleaseAtExit();
    preparation = Job<bool>::Start([] {
        std::lock_guard lock(FontconfigGuard());
        return InitFontconfig();
    });
}

void EndFontLookup() {
    Preparation().DropOrWait();
}

std::string ResolveFontFile(const std::string& family, const std::map<std::string, std::string>& mapped) {
    auto it = mapped.find(family);
    if (it != mapped.end() && Readable(it->second)) return it->second;
    bool japanese = false;
    std::string chosen = Match(EscapeFamily(family) + ":lang=ja", &japanese);
    if (japanese && Readable(chosen)) return chosen;
    std::string anyJapanese = Match(":lang=ja", &japanese);
    if (japanese && Readable(anyJapanese)) return anyJapanese;
    if (Readable(kFallbackFontPath)) return kFallbackFontPath;
    return Readable(chosen) ? chosen : std::string();
}

} // namespace Platform
