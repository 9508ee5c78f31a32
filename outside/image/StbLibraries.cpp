// stb's image reader, writer and resizer, built once for the whole module.
// The reader knows TGA alone and refuses larger sides than any image may
// have, so no file the module is handed reaches another decoder.

#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

#include "outside/image/IImageProcessor.h"

static_assert(STBI_MAX_DIMENSIONS == MAX_IMAGE_SIZE);

namespace {

// The writer's switch is a global of the library; TGA files always go out
// uncompressed, so it is set once when the module loads.
[[maybe_unused]] const bool TGA_WRITTEN_PLAIN = (stbi_write_tga_with_rle = 0, true);

}  // namespace

#undef STBI_ONLY_TGA
#undef STBI_NO_STDIO
#undef STBI_NO_LINEAR
#undef STBI_NO_HDR
#undef STBI_MAX_DIMENSIONS
#undef STB_IMAGE_IMPLEMENTATION
#undef STBI_WRITE_NO_STDIO
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#undef STB_IMAGE_RESIZE_IMPLEMENTATION
