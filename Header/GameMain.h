// The program's start-up, frame loop and shutdown.
#pragma once

// The default font of every text (and, in BriselSub, the Shift-JIS reading of data files).
void SetUpDefaultFont();
// The head of every frame: 0 to go on, -1 to end the frame loop.
int ProcessLoop();
// The whole program; returns 0 in every case.
int GameMain();
