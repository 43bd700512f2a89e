// Which executable this build of the game is: Brisel (Shift-JIS texts, loop starts and pan)
// or BriselSub (UTF-8 texts, music loops from its start, centred effects).
#pragma once

#ifndef EXB_BRISEL
#error "EXB_BRISEL must be defined by the build (1 for Brisel, 0 for BriselSub)"
#endif

inline constexpr bool kBrisel = EXB_BRISEL != 0;
