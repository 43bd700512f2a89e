// The drawing half of the platform: the back buffer, the image and screen table and the draw state.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace Platform::Graphics {

bool Start(SDL_Renderer* renderer, int width, int height);
void Stop();
// Releases every image and screen (InitGraph, and a window-mode change).
void ReleaseImages();
// A new graph mode after start-up: a back buffer of the new size; images and screens stay.
bool ResizeBackBuffer(int width, int height);

// Makes the texture of one image whose decode has finished, if any, in a light frame (little CPU
// since the last call, and no texture made by a first use): called once a frame, it spreads the cost
// of the textures over quiet frames instead of leaving them all to the first use.
void FinishReadyDecode();
// Shows the back buffer in the window, letterboxed, in two steps, for a wait just before the picture
// is shown: the first puts the back buffer on the window (the frame's queued drawing runs there), the
// second shows it and restores the draw target.
void PrepareWindowPicture();
void ShowWindowPicture();
// The back buffer as 0xAARRGGBB rows, width * height values.
bool ReadBackBuffer(std::vector<std::uint32_t>& pixels, int* width, int* height);
// One pixel of the back buffer as 0xAARRGGBB; false outside it. Tests read many single pixels.
bool ReadBackPixel(int x, int y, std::uint32_t* pixel);

// What text drawing needs: the renderer and the current draw state applied to a texture.
SDL_Renderer* Renderer();
// Draws texture's source rectangle at dst in the current blend mode and brightness, tinted by
// colour (0xRRGGBB; the texture is white where it should take the colour).
void DrawTinted(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& dst, unsigned int colour);

} // namespace Platform::Graphics
