// The image reader and writer the engine includes (TextureAtlas, PngFile).
// The native build links their implementation from Debian's libstb, which is
// these headers compiled; the browser build compiles it here from the same ones.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
