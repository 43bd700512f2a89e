/*
 * Ending credit lines and the fade timing they share with image slides. EndingPhase splits a frame
 * count into In, Still, Out and Done, and gives the alpha and the slide offset for each frame.
 * Label keeps its text cut to its buffer without splitting a character. It draws the text sliding
 * horizontally with a shadow, clipped to its own box, and resets the clipping afterward.
 */
#include "EndingUnits.h"

#include <cstring>

#include "Deliverable.h"
#include "DrawHelpers.h"
#include "DxLib.h"

namespace {

// The full screen, used to restore the draw area after each credit.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The height of a credit's clipping box: Brisel's font sits in 19 rows, BriselSub's needs 32.
constexpr int kClipHeight = kBrisel ? 19 : 32;

// These are the Shift-JIS lead byte ranges, 0x81–0x9F and 0xE0–0xFC.
[[maybe_unused]] bool IsShiftJisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The longest prefix of text of at most limit bytes that does not end inside a character,
// in the encoding of the game's texts (Shift-JIS in Brisel, UTF-8 in BriselSub).
std::size_t FittingLength(const char* text, std::size_t limit) {
    const std::size_t length = std::strlen(text);
    if (length <= limit) {
        return length;
    }
    if constexpr (kBrisel) {
        std::size_t i = 0;
        while (i < limit) {
            const std::size_t step =
                IsShiftJisLead(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0' ? 2 : 1;
            if (i + step > limit) {
                break;
            }
            i += step;
        }
        return i;
    } else {
        std::size_t n = limit;
        // text[n] is the first byte dropped, and it exists because length > limit. While it is a
        // continuation byte, the cut steps back onto the lead byte.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            n -= 1;
        }
        return n;
    }
}

} // namespace

namespace EndingPhase {

Phase Of(int frame, int fadeFrames, int holdFrames) {
    // Boundaries are inclusive, and frame 0 counts as fading in with alpha 0.
    if (frame <= fadeFrames) {
        return In;
    }
    if (frame <= fadeFrames + holdFrames) {
        return Still;
    }
    if (frame <= 2 * fadeFrames + holdFrames) {
        return Out;
    }
    return Done;
}

// The products are formed in integers and divided in single precision, truncating toward zero.
int Alpha(int frame, int fadeFrames, int holdFrames) {
    const float fade = static_cast<float>(fadeFrames);
    switch (Of(frame, fadeFrames, holdFrames)) {
    case In:
        // With fadeFrames 30 and frame 15, this gives 3825 / 30 = 127.
        return static_cast<int>(static_cast<float>(frame * 255) / fade);
    case Out:
        // The alpha falls to 0 at frame 2 * fadeFrames + holdFrames.
        return 255 - static_cast<int>(static_cast<float>((frame - fadeFrames - holdFrames) * 255) / fade);
    case Still:
        return 255;
    case Done:
    default:
        return 0;
    }
}

int Offset(int frame, int fadeFrames, int holdFrames, int slideDistance) {
    const float fade = static_cast<float>(fadeFrames);
    switch (Of(frame, fadeFrames, holdFrames)) {
    case In:
        // With slideDistance 40, fadeFrames 30 and frame 15, this gives 20, and it shrinks to 0 at
        // fadeFrames.
        return static_cast<int>(static_cast<float>(slideDistance * (fadeFrames - frame)) / fade);
    case Out:
        return static_cast<int>(static_cast<float>(slideDistance * (frame - fadeFrames - holdFrames)) / fade);
    case Still:
    case Done:
    default:
        return 0;
    }
}

} // namespace EndingPhase

Label::Label(const char* text, int x, int y) : x(x), y(y) {
    SetText(text);
}

void Label::SetText(const char* newText) {
    // One byte is kept free for the terminator. A null text leaves an empty string.
    const std::size_t length = newText == nullptr ? 0 : FittingLength(newText, TextCapacity - 1);
    if (length > 0) {
        std::memcpy(text, newText, length);
    }
    text[length] = '\0';
    // The width returns to DefaultWidth whatever the length of the text.
    width = DefaultWidth;
}

bool Label::IsDead() const {
    return frame >= 2 * fadeFrames + holdFrames;
}

void Label::Update() {
    frame += 1;
}

void Label::Draw() const {
    // The box reaches slideDistance past the text on each side, which covers x + offset while
    // entering and x - offset while leaving.
    SetDrawArea(x - slideDistance, y, x + 2 * slideDistance + width - 1, y + kClipHeight);

    const unsigned int white = GetColor(255, 255, 255);
    const EndingPhase::Phase phase = EndingPhase::Of(frame, fadeFrames, holdFrames);
    if (phase == EndingPhase::In || phase == EndingPhase::Out) {
        const int offset = EndingPhase::Offset(frame, fadeFrames, holdFrames, slideDistance);
        // The text enters from the right and leaves toward the left.
        const int drawX = phase == EndingPhase::In ? x + offset : x - offset;
        SetDrawBlendMode(DX_BLENDMODE_ALPHA, EndingPhase::Alpha(frame, fadeFrames, holdFrames));
        DrawStringDropShadow(drawX, y, text, static_cast<int>(white));
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    } else if (phase == EndingPhase::Still) {
        // While still, the black shadow 3 pixels down and right is drawn by hand under the white
        // text.
        DrawString(x + 3, y + 3, text, 0, 0);
        DrawString(x, y, text, white, 0);
    }

    // Later drawing of the frame must not inherit the credit's box.
    SetDrawArea(0, 0, kScreenWidth, kScreenHeight);
}
