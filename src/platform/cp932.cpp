/*
 * Decodes code page 932 to UTF-8 one byte at a time. ASCII and half-width katakana are mapped by
 * arithmetic, and a lead byte followed by a trail byte is looked up in the two-byte table
 * kCp932Pairs. A byte that starts no character is written as \xNN and marks the result incomplete.
 * AppendUtf8 is the shared encoder that the UTF-16 decoder uses too.
 */
#include "platform/cp932.h"

#include <cstdint>

namespace quendrix {
namespace {

// The table has one row per lead byte and one column per trail byte from 0x40 on. An entry of 0
// marks an unassigned pair.
constexpr uint16_t kCp932Pairs[][0xFD - 0x40] = {
#include "platform/cp932_table.inc"
};

// The row of a lead byte in kCp932Pairs.
size_t LeadRow(unsigned char lead) {
  // The rows for 0xE0 and up follow the 31 rows of 0x81 to 0x9F, so 0x87 is row 6 and 0xF0 is row
  // 47.
  return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + (0xA0u - 0x81u);
}

void AppendEscaped(unsigned char byte, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // In the two-byte form, U+00E9 gives C3 A9.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Cp932ToUtf8(std::string_view text, bool* complete) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  bool whole = true;
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (byte >= 0xA1 && byte <= 0xDF) {
      // 0xA1 maps to U+FF61, so 0xB6 gives U+FF76.
      AppendUtf8(0xFF61 + (byte - 0xA1u), out);  // half-width katakana
      ++i;
      continue;
    }
    // A lead byte that is the last byte has no trail byte and falls through to the escape.
    if (IsCp932LeadByte(byte) && i + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (trail >= 0x40 && trail <= 0xFC) {
        const uint16_t code = kCp932Pairs[LeadRow(byte)][trail - 0x40];
        if (code != 0) {
          AppendUtf8(code, out);
          i += 2;
          continue;
        }
      }
    }
    // 0x80, 0xA0, 0xFD to 0xFF, or a lead byte without a valid trail byte:
    // no character begins here, and decoding goes on after this byte.
    AppendEscaped(byte, out);
    whole = false;
    // Only one byte is skipped, so the trail byte of a rejected pair is decoded again on its own:
    // 85 40 gives \x85 and then '@'.
    ++i;
  }
  if (complete) *complete = whole;
  return out;
}

}  // namespace quendrix
