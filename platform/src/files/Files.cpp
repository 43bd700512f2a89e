// Data files: FileRead_open / gets / scanf / eof / close over stdio.
//
// FileRead_gets delivers one line without its line end (LF or CR LF) and at most bufferSize - 1
// bytes of it, never splitting a character; the rest of a longer line comes with the next call.
// A line that exactly fills the buffer takes its line end with it. At the end of the file it
// returns -1 and leaves the buffer as it was. After EXT_FileRead_SetCharSet(1) a UTF-8 build
// converts each Shift-JIS line to UTF-8 first, and the limit applies to the converted text.
#include "files/Files.h"
#include "DxLib.h"
#include "PlatformAutomation.h"
#include "support/Automation.h"
#include "support/Diagnostics.h"
#include "text/Encoding.h"
#include "text/TextConvert.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

std::FILE* OpenDataFile(const std::string& fsPath, std::uint64_t maxBytes, std::string& reason) {
    // Non-blocking, so that opening a FIFO returns at once; the type is checked on what was opened.
    const int fd = open(fsPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        reason = "not a regular file";
        return nullptr;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        close(fd);
        reason = "larger than the limit of " + std::to_string(maxBytes >> 20) + " MB for this kind of file";
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        reason = std::strerror(errno);
        close(fd);
    }
    return file;
}

bool ReadWholeFile(const std::string& fsPath, std::uint64_t maxBytes, const char* what,
                   std::vector<std::uint8_t>& bytes, std::string& reason) {
    std::FILE* file = OpenDataFile(fsPath, maxBytes, reason);
    if (!file) return false;
    // Straight into one block of the file's size.
    struct stat info {};
    // A file that grew since it was opened is still read no further than the limit (and one byte past
    // it, to tell).
    const std::size_t expected = fstat(fileno(file), &info) == 0 && info.st_size > 0
                                     ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                           static_cast<std::uint64_t>(info.st_size), maxBytes + 1))
                                     : 0;
    bytes.clear();
    bytes.resize(expected);
    const std::size_t read = expected > 0 ? std::fread(bytes.data(), 1, expected, file) : 0;
    bytes.resize(read);
    // A file that grew since it was opened: the rest, bounded.
    std::uint8_t chunk[16384];
    std::size_t got = 0;
    while (read == expected && bytes.size() <= maxBytes &&
           (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) reason = "cannot be read";
    if (bytes.size() > maxBytes) {
        reason = std::string("larger than the limit for ") + what;
        readError = true;
    }
    return !readError;
}

} // namespace Platform

namespace Platform::Files {
namespace {

struct OpenFile {
    std::FILE* file = nullptr;
    std::string pending; // converted text of the current line not yet delivered
    std::size_t pendingOffset = 0;
    std::string raw; // scratch for one raw line

    ~OpenFile() {
        if (file) std::fclose(file);
    }
};

// The game thread's only: FileRead_* are called there.
struct FilesState {
    std::vector<std::unique_ptr<OpenFile>> files = std::vector<std::unique_ptr<OpenFile>>(1);
    int charSet = DX_FILEREAD_CHARSET_DEFAULT;
};

FilesState& GetFiles() {
    static FilesState state;
    return state;
}

OpenFile* Find(int handle) {
    FilesState& state = GetFiles();
    if (handle <= 0 || static_cast<std::size_t>(handle) >= state.files.size()) return nullptr;
    return state.files[handle].get();
}

bool Converting() {
    return GetFiles().charSet == DX_FILEREAD_CHARSET_SHIFTJIS &&
           CurrentFlavour().encoding == PlatformAutomation::TextEncoding::Utf8;
}

// After a CR: a following LF belongs to the same line end.
void SkipLineFeedAfterCarriageReturn(std::FILE* file) {
    int next = std::getc(file);
    if (next != '\n' && next != EOF) std::ungetc(next, file);
}

// Consumes the line end if it comes next (used after a read that filled the buffer).
void SkipLineEnd(std::FILE* file) {
    int next = std::getc(file);
    if (next == '\n') return;
    if (next == '\r') {
        SkipLineFeedAfterCarriageReturn(file);
        return;
    }
    if (next != EOF) std::ungetc(next, file);
}

// Raw bytes of the file as they are: the line, or its next part of at most limit bytes.
int ReadRaw(std::FILE* file, char* buffer, int limit) {
    int count = 0;
    bool lineEnded = false;
    bool any = false;
    while (count < limit) {
        int c = std::getc(file);
        if (c == EOF) break;
        any = true;
        if (c == '\n') {
            lineEnded = true;
            break;
        }
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n' || next == EOF) {
                lineEnded = true;
                break;
            }
            std::ungetc(next, file);
        }
        if (IsCp932LeadByte(static_cast<unsigned char>(c))) {
            int trail = std::getc(file);
            if (trail == '\n' || trail == '\r' || trail == EOF) {
                if (trail != EOF) std::ungetc(trail, file);
            } else if (count + 2 > limit) {
                // The character does not fit: it starts the next part of the line. (ungetc promises
                // one byte of push-back only; data files are regular files, so seek back instead.)
                std::fseek(file, -2, SEEK_CUR);
                break;
            } else {
                buffer[count++] = static_cast<char>(c);
                buffer[count++] = static_cast<char>(trail);
                continue;
            }
        }
        buffer[count++] = static_cast<char>(c);
    }
    if (!any) return -1;
    if (!lineEnded && count == limit) SkipLineEnd(file);
    buffer[count] = '\0';
    return count;
}

// One whole raw line into line; false at the end of the file.
bool ReadWholeLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = std::getc(file);
    if (c == EOF) return false;
    for (; c != EOF; c = std::getc(file)) {
        if (c == '\n') break;
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n' || next == EOF) break;
            std::ungetc(next, file);
        }
        line.push_back(static_cast<char>(c));
    }
    return true;
}

int ReadConverted(OpenFile& open, char* buffer, int limit) {
    if (open.pendingOffset >= open.pending.size()) {
        if (!ReadWholeLine(open.file, open.raw)) return -1;
        Cp932ToUtf8(open.raw, open.pending);
        open.pendingOffset = 0;
    }
    std::string_view rest(open.pending);
    rest.remove_prefix(open.pendingOffset);
    std::size_t length = Utf8PrefixLength(rest, static_cast<std::size_t>(limit));
    std::memcpy(buffer, rest.data(), length);
    buffer[length] = '\0';
    open.pendingOffset += length;
    return static_cast<int>(length);
}

} // namespace

void CloseAll() {
    GetFiles().files.resize(1);
}

void ResetSettings() {
    CloseAll();
    GetFiles().charSet = DX_FILEREAD_CHARSET_DEFAULT;
}

} // namespace Platform::Files

using namespace Platform::Files;

int FileRead_open(const char* path, int) {
    if (!path) return 0;
    std::string fsPath = Platform::PathForFileSystem(path);
    std::string reason;
    std::FILE* file = Platform::OpenDataFile(fsPath, Platform::kMaxTextFileBytes, reason);
    if (!file) {
        Platform::ReportFileError(path, reason.c_str());
        return 0;
    }
    auto open = std::make_unique<OpenFile>();
    open->file = file;
    FilesState& state = GetFiles();
    state.files.push_back(std::move(open));
    return static_cast<int>(state.files.size() - 1);
}

int FileRead_gets(char* buffer, int bufferSize, int handle) {
    OpenFile* open = Find(handle);
    if (!open || !buffer || bufferSize <= 0) return -1;
    int limit = bufferSize - 1;
    if (Converting()) return ReadConverted(*open, buffer, limit);
    return ReadRaw(open->file, buffer, limit);
}

int FileRead_scanf(int handle, const char* format, ...) {
    OpenFile* open = Find(handle);
    if (!open || !format) return -1;
    // The formatted read works on the raw file; an unfinished converted line is dropped.
    open->pending.clear();
    open->pendingOffset = 0;
    va_list args;
    va_start(args, format);
    int result = std::vfscanf(open->file, format, args);
    va_end(args);
    return result == EOF ? -1 : result;
}

int FileRead_eof(int handle) {
    OpenFile* open = Find(handle);
    if (!open) return -1;
    if (open->pendingOffset < open->pending.size()) return 0;
    int c = std::getc(open->file);
    if (c == EOF) return 1;
    std::ungetc(c, open->file);
    return 0;
}

int FileRead_close(int handle) {
    if (!Find(handle)) return -1;
    GetFiles().files[handle].reset();
    return 0;
}

int EXT_FileRead_SetCharSet(int charSet) {
    if (charSet != DX_FILEREAD_CHARSET_DEFAULT && charSet != DX_FILEREAD_CHARSET_SHIFTJIS) return -1;
    GetFiles().charSet = charSet;
    return 0;
}
