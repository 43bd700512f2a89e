// The platform operations the game calls, implemented by us over SDL2.
// Handles are small integers; -1 and 0 are invalid and every operation rejects them harmlessly.
// Texts are in the executable's text encoding (Shift-JIS or UTF-8, see PlatformAutomation.h).
#pragma once

#include <cstdarg>

#ifndef TRUE
// Defined only when no earlier header has defined it, so an existing TRUE or FALSE is kept.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Draw targets.
#define DX_SCREEN_BACK (-2)

// Blend modes.
#define DX_BLENDMODE_NOBLEND 0
#define DX_BLENDMODE_ALPHA 1
#define DX_BLENDMODE_MUL 4

// Font types and character sets.
#define DX_FONTTYPE_NORMAL 0
#define DX_FONTTYPE_EDGE 1
// The default of ChangeFont's charSet argument.
#define DX_CHARSET_DEFAULT (-1)

// Sound creation and play types.
#define DX_SOUNDDATATYPE_MEMNOPRESS 0
#define DX_SOUNDDATATYPE_FILE 3
// Values for PlaySoundMem's playType argument.
#define DX_PLAYTYPE_NORMAL 0
#define DX_PLAYTYPE_BACK 1
#define DX_PLAYTYPE_LOOP 3

// Text-file character sets for EXT_FileRead_SetCharSet.
#define DX_FILEREAD_CHARSET_DEFAULT 0
// PlatformAutomation::Reset sets the text files' character set back to how a run starts, because
// the setting outlives DxLib_End.
#define DX_FILEREAD_CHARSET_SHIFTJIS 1

// Joypad.
#define DX_INPUT_PAD1 1
// Each is a single bit, so a GetJoypadInputState result is tested with &. An EXB_INPUT script
// names pad bit k as key 256 + k: PAD_INPUT_1 (0x10, bit 4) is scripted as key 260.
#define PAD_INPUT_DOWN 0x00000001
#define PAD_INPUT_LEFT 0x00000002
#define PAD_INPUT_RIGHT 0x00000004
#define PAD_INPUT_UP 0x00000008
#define PAD_INPUT_1 0x00000010
#define PAD_INPUT_2 0x00000020
#define PAD_INPUT_3 0x00000040
#define PAD_INPUT_4 0x00000080
#define PAD_INPUT_5 0x00000100
#define PAD_INPUT_6 0x00000200
#define PAD_INPUT_7 0x00000400
#define PAD_INPUT_8 0x00000800
#define PAD_INPUT_9 0x00001000
#define PAD_INPUT_10 0x00002000

// Keyboard: DirectInput scan codes.
#define KEY_INPUT_ESCAPE 1
#define KEY_INPUT_1 2
#define KEY_INPUT_2 3
#define KEY_INPUT_3 4
#define KEY_INPUT_4 5
#define KEY_INPUT_5 6
#define KEY_INPUT_6 7
#define KEY_INPUT_7 8
#define KEY_INPUT_8 9
#define KEY_INPUT_9 10
#define KEY_INPUT_0 11
#define KEY_INPUT_BACK 14
#define KEY_INPUT_TAB 15
#define KEY_INPUT_Q 16
#define KEY_INPUT_W 17
#define KEY_INPUT_E 18
#define KEY_INPUT_R 19
#define KEY_INPUT_T 20
#define KEY_INPUT_Y 21
#define KEY_INPUT_U 22
#define KEY_INPUT_I 23
#define KEY_INPUT_O 24
#define KEY_INPUT_P 25
#define KEY_INPUT_RETURN 28
#define KEY_INPUT_LCONTROL 29
#define KEY_INPUT_A 30
#define KEY_INPUT_S 31
#define KEY_INPUT_D 32
#define KEY_INPUT_F 33
#define KEY_INPUT_G 34
#define KEY_INPUT_H 35
#define KEY_INPUT_J 36
#define KEY_INPUT_K 37
#define KEY_INPUT_L 38
#define KEY_INPUT_LSHIFT 42
#define KEY_INPUT_Z 44
#define KEY_INPUT_X 45
#define KEY_INPUT_C 46
#define KEY_INPUT_V 47
#define KEY_INPUT_B 48
#define KEY_INPUT_N 49
#define KEY_INPUT_M 50
#define KEY_INPUT_RSHIFT 54
#define KEY_INPUT_LALT 56
#define KEY_INPUT_SPACE 57
#define KEY_INPUT_F1 59
#define KEY_INPUT_F2 60
#define KEY_INPUT_F3 61
#define KEY_INPUT_F4 62
#define KEY_INPUT_F5 63
#define KEY_INPUT_F6 64
#define KEY_INPUT_F7 65
#define KEY_INPUT_F8 66
#define KEY_INPUT_F9 67
#define KEY_INPUT_F10 68
#define KEY_INPUT_F11 87
#define KEY_INPUT_F12 88
#define KEY_INPUT_RCONTROL 157
#define KEY_INPUT_RALT 184
#define KEY_INPUT_UP 200
#define KEY_INPUT_LEFT 203
#define KEY_INPUT_RIGHT 205
#define KEY_INPUT_DOWN 208

// Life cycle and window.
int DxLib_Init();
// EXB_FRAME_TIMES is written here. The window, background colour, fonts and sound load type
// outlive it until PlatformAutomation::Reset.
int DxLib_End();
// Under EXB_FRAMES=N it reports the end once N frames have been flipped. Frame timing starts at
// its first call, so loading before the frame loop is not counted.
int ProcessMessage();
int ClearDrawScreen(const void* clearRect = nullptr);
int SetBackgroundColor(int red, int green, int blue);
// Advances the flip count that input scripts, screenshots and audio capture count by. A script
// line for frame f takes effect from the f-th flip, and under capture each flip mixes exactly 735
// samples.
int ScreenFlip();
// Time spent waiting here is left out of the EXB_FRAME_TIMES work time.
int WaitTimer(int milliseconds);
int SetMainWindowText(const char* text);
int ChangeWindowMode(int windowFlag);
int SetGraphMode(int width, int height, int colourBits, int refreshRate = 60);
int SetEnableXAudioFlag(int flag);

// Screens and images.
int SetDrawScreen(int screen);
int MakeScreen(int width, int height, int useAlphaChannel = 0);
int LoadGraph(const char* path);
int LoadDivGraph(const char* path, int count, int xCount, int yCount, int width, int height, int* handles);
int DeleteGraph(int handle, int logOutFlag = 0);
int InitGraph(int logOutFlag = 0);

// Drawing.
int DrawGraph(int x, int y, int handle, int transparent);
int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int transparent, int turn = 0);
int DrawBox(int x1, int y1, int x2, int y2, unsigned int colour, int fill);
int DrawCircle(int x, int y, int radius, unsigned int colour, int fill = 1);
int SetDrawBlendMode(int mode, int value);
int SetDrawBright(int red, int green, int blue);
int SetDrawArea(int x1, int y1, int x2, int y2);
unsigned int GetColor(int red, int green, int blue);

// Text.
int ChangeFont(const char* name, int charSet = DX_CHARSET_DEFAULT);
int ChangeFontType(int fontType);
int SetFontSize(int size);
int SetFontThickness(int thickness);
int DrawString(int x, int y, const char* text, unsigned int colour, unsigned int edgeColour = 0);
// The attribute lets the compiler check the arguments against format, which is the fourth
// parameter after x, y and colour.
int DrawFormatString(int x, int y, unsigned int colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int GetDrawStringWidth(const char* text, int length);

// Input.
int GetHitKeyStateAll(char* keyStates);
int GetJoypadInputState(int inputType);

// Data files.
int FileRead_open(const char* path, int async = 0);
int FileRead_gets(char* buffer, int bufferSize, int handle);
int FileRead_scanf(int handle, const char* format, ...) __attribute__((format(scanf, 2, 3)));
int FileRead_eof(int handle);
int FileRead_close(int handle);
int EXT_FileRead_SetCharSet(int charSet);
int EXT_MapFontFileToName(const char* path, const char* name, int thickness, int boldFlag, double exRateX,
                          double exRateY);

// Random numbers.
int SRand(int seed);
int GetRand(int max);

// Sound.
int SetCreateSoundDataType(int type);
int LoadSoundMem(const char* path, int bufferCount = 3, int unionHandle = -1);
int PlaySoundMem(int handle, int playType, int topPositionFlag = 1);
int StopSoundMem(int handle);
int CheckSoundMem(int handle);
int ChangeVolumeSoundMem(int volume, int handle);
int ChangePanSoundMem(int pan, int handle);
int SetLoopSamplePosSoundMem(int samplePosition, int handle);
int DeleteSoundMem(int handle);
int InitSoundMem(int logOutFlag = 0);

// Operating system.
void PostQuitMessage(int exitCode);
void OutputDebugString(const char* text);
