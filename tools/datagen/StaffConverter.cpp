/*
 * Builds staff.dat from a credits source. Each line is parsed into a frame, a position and CP932
 * text, and the frames are checked not to decrease. The list is then replayed against the label
 * slots, and finally a count line and one "frame,x,y,text" line per credit are written with
 * WriteCrLfFile.
 */
#include "StaffConverter.h"

#include "ConvertError.h"
#include "OutputFile.h"
#include "ShiftJis.h"
#include "SourceText.h"

namespace datagen {

namespace {

struct Credit {
    int line;
    int frame;
    int x;
    int y;
    std::string text; // CP932
};

Credit ParseCredit(const SourceLine& line, const std::string& path) {
    Credit credit{line.number, 0, 0, 0, {}};
    std::string rest = line.text;
    // The first three comma-separated fields go, in order, into frame, x and y; whatever follows
    // the third comma is the text.
    int* fields[3] = {&credit.frame, &credit.x, &credit.y};
    const char* names[3] = {"frame", "x", "y"};
    for (int i = 0; i < 3; ++i) {
        const auto comma = rest.find(',');
        if (comma == std::string::npos) throw ConvertError(path, line.number, "expected \"frame,x,y,text\"");
        if (!ParseInt(rest.substr(0, comma), *fields[i]))
            throw ConvertError(path, line.number, std::string("the ") + names[i] + " is not a number");
        rest.erase(0, comma + 1);
    }
    const std::string text = Trim(rest);
    if (text.empty()) throw ConvertError(path, line.number, "empty credit text");
    // A comma in the text would add a field to the output line, which is itself comma-separated.
    if (text.find(',') != std::string::npos)
        throw ConvertError(path, line.number, "a credit text cannot hold a comma");
    credit.text = EncodeCp932(text, path, line.number);
    // The byte limit is measured after encoding, not in UTF-8 bytes.
    if (credit.text.size() > StaffConverter::kMaxTextBytes)
        throw ConvertError(path, line.number,
                           "credit text is " + std::to_string(credit.text.size()) +
                               " bytes in Shift-JIS; at most 127 fit");
    if (credit.frame < 0 || credit.frame >= StaffConverter::kEndingFrames)
        throw ConvertError(path, line.number, "frame must lie within 0..10799");
    return credit;
}

} // namespace

std::vector<std::string> StaffConverter::Lines(const std::string& sourcePath) {
    std::vector<Credit> credits;
    for (const auto& line : ReadSourceLines(sourcePath)) {
        Credit credit = ParseCredit(line, sourcePath);
        if (!credits.empty() && credit.frame < credits.back().frame)
            throw ConvertError(sourcePath, line.number,
                               "frames must not decrease (the game would never show this credit)");
        credits.push_back(std::move(credit));
    }
    if (credits.empty()) throw ConvertError(sourcePath, 0, "no credits");

    // Replay the label slots: a credit that comes due while five are showing is lost for good.
    const int count = static_cast<int>(credits.size());
    // For each credit, this counts the earlier credits still on screen at its frame: any whose
    // frame plus kCreditLife exceeds this frame, and any of the whole list's last kHeldToEnd
    // credits, which count as showing regardless. Example: earlier credits at frames 0 and 100
    // count at frame 150 only if kCreditLife exceeds 150 and 50 respectively.
    for (int i = 0; i < count; ++i) {
        int showing = 0;
        for (int j = 0; j < i; ++j) {
            const bool heldToEnd = j >= count - kHeldToEnd;
            if (heldToEnd || credits[j].frame + kCreditLife > credits[i].frame) ++showing;
        }
        if (showing >= kMaxOnScreen)
            throw ConvertError(sourcePath, credits[i].line,
                               "five credits are already on screen at frame " +
                                   std::to_string(credits[i].frame) + "; this one would never show");
    }

    std::vector<std::string> lines;
    lines.push_back(std::to_string(count));
    for (const auto& credit : credits)
        lines.push_back(std::to_string(credit.frame) + "," + std::to_string(credit.x) + "," +
                        std::to_string(credit.y) + "," + credit.text);
    return lines;
}

void StaffConverter::Convert(const std::string& sourcePath, const std::string& outputPath) {
    WriteCrLfFile(outputPath, Lines(sourcePath));
}

} // namespace datagen
