/*
 * Passes tightly packed rows of four-byte pixels to stb_image_write, refusing an image without
 * area.
 */
#include "platform/render/PngFile.h"

#include <stb/stb_image_write.h>

bool WritePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}
