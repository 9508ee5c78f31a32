/*
 * Packs the pixels into RGB rows in memory, lets libpng write them to an open file, and reports
 * success when both the writing and the closing worked. The rows are complete before the file is
 * opened, so nothing is allocated for them while libpng runs.
 */
#include "tools/png/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// unique_ptr calls this for a non-null pointer only, so a failed open never reaches fclose.
struct SFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp, which must not cross frames that own
// objects with destructors: everything it touches is made before setjmp.
bool WriteRows(FILE* file, int width, int height, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first; a libpng error in the calls below comes back here with another
    // value, and both structures are freed. The null test stands first so that no write begins
    // without an info structure.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint32_t* argbPixels) {
    if (width <= 0 || height <= 0 || argbPixels == nullptr)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // One block holds all the rows, and `rows` points into it, so it must not be resized after
    // this.
    std::vector<png_byte> bytes(rowBytes * static_cast<size_t>(height));
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = &bytes[y * rowBytes];
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            const uint32_t pixel = argbPixels[y * static_cast<size_t>(width) + x];
            // The casts keep the low 8 bits: 0xFF8C2A2A is stored as 8C, 2A, 2A.
            rows[y][x * 3] = static_cast<png_byte>(pixel >> 16);
            rows[y][x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
            rows[y][x * 3 + 2] = static_cast<png_byte>(pixel);
        }
    }
    std::unique_ptr<FILE, SFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    const bool written = WriteRows(file.get(), width, height, rows);
    // release() gives up ownership first, so the file is not closed twice. The result of closing
    // counts because buffered bytes may be written only then.
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed)
        return true;
    // The file is already closed here, which some platforms require before it can be removed.
    std::remove(path.c_str());
    return false;
}
