// The dialogs' bitmaps: Windows BMP files of 16, 24 or 32 bits per pixel, each pixel a
// little-endian number whose red, green and blue are the bits of three masks (the file's own
// with bit fields, the format's defaults without), rows padded to 4 bytes.

#include "platform/linux/gtk/dialogBitmap.h"

#include <gio/gio.h>

#include <cstdint>

namespace demosystem::platform {
namespace {

std::uint32_t readLe(const std::uint8_t* at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// The channel that `mask` selects in `pixel`, scaled to 0..255.
guchar channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    const std::uint32_t most = mask >> shift;
    return static_cast<guchar>(((pixel & mask) >> shift) * 255 / most);
}

GdkPixbuf* decode(const std::uint8_t* file, std::size_t size)
{
    constexpr std::size_t headers = 14 + 40;  // the file header and the smallest information header
    if (size < headers || file[0] != 'B' || file[1] != 'M') return nullptr;
    const std::uint32_t pixelOffset = readLe(file + 10, 4);
    const auto width = static_cast<std::int32_t>(readLe(file + 18, 4));
    const auto height = static_cast<std::int32_t>(readLe(file + 22, 4));
    const int bits = static_cast<int>(readLe(file + 28, 2));
    const std::uint32_t compression = readLe(file + 30, 4);
    if ((bits != 16 && bits != 24 && bits != 32) || (compression != 0 && compression != 3)) return nullptr;
    if (width <= 0 || width > 65535 || height == 0 || height < -65535 || height > 65535) return nullptr;

    // The masks follow the 40-byte information header, or are its continuation in a larger one.
    std::uint32_t red = bits == 16 ? 0x7C00 : 0xFF0000;
    std::uint32_t green = bits == 16 ? 0x03E0 : 0x00FF00;
    std::uint32_t blue = bits == 16 ? 0x001F : 0x0000FF;
    if (compression == 3) {
        if (size < headers + 12) return nullptr;
        red = readLe(file + headers, 4);
        green = readLe(file + headers + 4, 4);
        blue = readLe(file + headers + 8, 4);
    }
    const int rows = height < 0 ? -height : height;
    const std::size_t pixelBytes = bits / 8;
    const std::size_t rowBytes = (width * pixelBytes + 3) / 4 * 4;
    if (pixelOffset > size || (size - pixelOffset) / rowBytes < std::size_t(rows)) return nullptr;

    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, rows);
    if (!picture) return nullptr;
    guchar* pixels = gdk_pixbuf_get_pixels(picture);
    const int stride = gdk_pixbuf_get_rowstride(picture);
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* in = file + pixelOffset + rowBytes * (height < 0 ? r : rows - 1 - r);
        guchar* out = pixels + std::size_t(stride) * r;
        for (int x = 0; x < width; ++x, in += pixelBytes, out += 3) {
            const std::uint32_t pixel = readLe(in, static_cast<int>(pixelBytes));
            out[0] = channel(pixel, red);
            out[1] = channel(pixel, green);
            out[2] = channel(pixel, blue);
        }
    }
    return picture;
}

}  // namespace

GdkPixbuf* loadDialogBitmap(const std::string& resourcePath, std::string& why)
{
    GBytes* bytes = g_resources_lookup_data(resourcePath.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes) {
        why = "no bitmap " + resourcePath;
        return nullptr;
    }
    gsize size = 0;
    const auto* data = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &size));
    GdkPixbuf* picture = decode(data, size);
    if (!picture) why = "bitmap " + resourcePath + ": not a BMP of 16, 24 or 32 bits per pixel";
    g_bytes_unref(bytes);
    return picture;
}

GdkPixbuf* decodeDialogBitmap(const unsigned char* bytes, std::size_t size) { return decode(bytes, size); }

}  // namespace demosystem::platform
