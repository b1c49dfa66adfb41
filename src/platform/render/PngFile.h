#pragma once
// Writes an RGBA image as a PNG file (screenshots); false when the file cannot be written.

#include <string>

#include "platform/render/RenderDevice.h"

bool WritePng(const std::string& path, const RgbaImage& image);
