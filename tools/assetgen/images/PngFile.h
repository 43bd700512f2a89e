// Writes 8-bit RGBA PNGs, byte for byte the same on every run.
#pragma once

#include <string>

class Canvas;

// Creates missing directories. Returns false and sets `error` when the file cannot be written.
bool WritePng(const std::string& path, const Canvas& image, std::string& error);
