/*
 * Writes line lists through a temporary file, the target name plus .tmp, which is renamed onto the
 * target only once every line is written and the stream has closed without error.
 */
#include "OutputFile.h"

#include "ConvertError.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace datagen {

void WriteCrLfFile(const std::string& path, const std::vector<std::string>& lines) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw ConvertError(path, 0, "cannot open for writing");
        for (const auto& line : lines)
            out << line << "\r\n";
        out.close();
        // Closing flushes the stream, so this check also catches errors left buffered by the
        // writes.
        if (!out) {
            std::remove(temporary.c_str());
            throw ConvertError(path, 0, "write failed");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw ConvertError(path, 0, "cannot rename into place: " + error.message());
    }
}

} // namespace datagen
