/*
 * Turns the raw bytes of the control file into text the profile reader can search. A byte-order
 * mark picks UTF-8, whose mark is dropped, or UTF-16 of either byte order, which is re-encoded as
 * UTF-8 through AppendUtf8. Bytes without a mark pass through untouched.
 */
#include "platform/control_file_text.h"

#include <cstdint>

#include "platform/cp932.h"

namespace quendrix {
namespace {

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  // An odd last byte falls outside `units` and is dropped.
  const size_t units = bytes.size() / 2;
  auto unitAt = [&](size_t i) -> char32_t {
    const auto first = static_cast<uint8_t>(bytes[2 * i]);
    const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
    return bigEndian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
  };
  for (size_t i = 0; i < units; ++i) {
    char32_t code = unitAt(i);
    // A high surrogate joins the next unit only when that unit is a low surrogate: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units) {
      const char32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // unpaired
    AppendUtf8(code, out);
  }
  return out;
}

}  // namespace

std::string DecodeControlFileText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
  return std::string(bytes);
}

}  // namespace quendrix
