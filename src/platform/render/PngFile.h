#pragma once
// Writes an RGBA image as a PNG file (screenshots); false, with the reason in
// `error` when given, when the file cannot be written whole (nothing is left
// of a regular file cut off, say by a full disk).

#include <string>

#include "platform/render/RenderDevice.h"

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
