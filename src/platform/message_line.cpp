/*
 * Builds the one-line message. The stored text is mapped to its UTF-8 form from kMessageTexts, or
 * is decoded as code page 932. The file name is kept when it is valid UTF-8 and is otherwise
 * decoded. Its control characters are escaped, and it replaces the first %s behind an error or
 * warning prefix. Names are decoded before escaping because EscapeControls recognises C1
 * characters by their UTF-8 bytes.
 */
#include "platform/message_line.h"

#include <cstdint>

#include "model/messages.h"
#include "platform/cp932.h"

namespace quendrix {

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<uint8_t>(text[i]);
    size_t length;
    uint32_t code;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if ((byte & 0xE0) == 0xC0) {
      length = 2;
      code = byte & 0x1Fu;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      code = byte & 0x0Fu;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      code = byte & 0x07u;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text fails, for example E7 94.
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // The table is indexed by length. An overlong form such as C0 AF, which decodes to 0x2F (below
    // 0x80), fails here, as do surrogates and values past U+10FFFF.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string FillName(std::string_view text, std::string_view name) {
  size_t at = text.find("%s");
  // A text without %s is returned unchanged, and the name does not appear in it.
  if (at == std::string_view::npos) return std::string(text);
  std::string result(text.substr(0, at));
  result += name;
  result += text.substr(at + 2);
  return result;
}

std::string MessageTextUtf8(std::string_view text) {
  for (const MessageText& known : kMessageTexts) {
    // Matching is on the exact code page 932 bytes. An unknown text is still decoded, with \xNN
    // for bytes that begin no character.
    if (known.cp932 == text) return std::string(known.utf8);
  }
  return Cp932ToUtf8(text);
}

std::string NameForDisplay(std::string_view name) {
  // A name that is valid UTF-8 is never decoded as code page 932, even when its bytes would also
  // decode there.
  return IsValidUtf8(name) ? std::string(name) : Cp932ToUtf8(name);
}

std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                    static_cast<uint8_t>(text[i + 1]) <= 0x9F &&
                    static_cast<uint8_t>(text[i + 1]) >= 0x80;
    if (byte < 0x20 || byte == 0x7F || c1) {
      // A C1 character writes both of its bytes, so U+009B shows as \xC2\x9B, and the extra ++i
      // skips its second byte.
      for (size_t k = 0; k < (c1 ? 2u : 1u); ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
      }
      if (c1) ++i;
      continue;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

std::string MessageLine(MessageIcon icon, std::string_view text,
                        std::string_view name) {
  std::string line = icon == MessageIcon::kError ? "Quendrix: error: "
                                                 : "Quendrix: warning: ";
  // Escaping after decoding also catches a control byte inside a code page 932 name, such as ESC
  // after ソ.
  line += FillName(MessageTextUtf8(text), EscapeControls(NameForDisplay(name)));
  return line;
}

}  // namespace quendrix
