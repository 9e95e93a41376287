/*
 * Builds UTF-16 test bytes: a byte-order mark, then each code unit's two bytes, high first when
 * big-endian, low first otherwise.
 */
#include "testing/utf16_bytes.h"

namespace quendrix {

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

}  // namespace quendrix
