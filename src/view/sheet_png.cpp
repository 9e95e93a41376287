// The PNG writer of builds with libpng.

#include "view/sheet_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quendrix::view {

// This build links libpng, so PNG output is available.
bool CanWritePng() { return true; }

bool WritePng(const Sheet& sheet, const std::string& path, std::string& error) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return Fail(error, path + ": " + std::strerror(errno));
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = sheet.width;
  image.height = sheet.height;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = kSheetColorCount;
  // The sheet's pixels are one-byte palette indices with kSheetPalette as the colour map; a row
  // stride of 0 lets libpng take rows as width bytes apart.
  const int encoded = png_image_write_to_stdio(
      &image, out, 0, sheet.pixels.get(), 0, kSheetPalette);
  std::string reason;
  if (!encoded) {
    reason =
        path + ": " +
        (image.message[0] != '\0' ? image.message : "the PNG encoder failed");
  }
  png_image_free(&image);
  // Flushing and closing run even after an encoder failure. The encoder's message takes precedence
  // over a later system error, and any failure removes the file.
  const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
  const int writeError = errno;
  const bool closed = std::fclose(out) == 0;
  if (reason.empty() && !(flushed && closed)) {
    reason = path + ": " + std::strerror(flushed ? errno : writeError);
  }
  if (reason.empty()) return true;
  std::remove(path.c_str());
  return Fail(error, reason);
}

}  // namespace quendrix::view
