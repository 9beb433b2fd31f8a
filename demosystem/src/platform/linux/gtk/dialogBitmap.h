// The dialogs' pictures: the bitmaps compiled in with the templates, decoded here rather than by
// gdk-pixbuf, whose loaders a desktop may lack.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <string>

namespace demosystem::platform {

// The picture of the bitmap at that resource path as a new RGB pixbuf, or null (with the reason
// in `why`) when there is no such resource or it is no BMP the dialogs use: 16, 24 or 32 bits per
// pixel, uncompressed or with bit fields, bottom-up or top-down.
GdkPixbuf* loadDialogBitmap(const std::string& resourcePath, std::string& why);

// The same for a BMP file's bytes, or null, silently.
GdkPixbuf* decodeDialogBitmap(const unsigned char* bytes, std::size_t size);

}  // namespace demosystem::platform
