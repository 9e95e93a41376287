#pragma once

// Code page 932 (Shift_JIS with the Windows extensions), the text of files
// made on a Japanese Windows, decoded by the program's own table: no
// converter of the system is needed, so names read the same on every system
// the program runs on.
//
// A character is one byte (ASCII 0x00 to 0x7F, half-width katakana 0xA1 to
// 0xDF) or two: a lead byte 0x81 to 0x9F or 0xE0 to 0xFC, then a trail byte
// 0x40 to 0xFC other than 0x7F. Trail bytes may be ASCII letters or '\'.

#include <cstddef>
#include <string>
#include <string_view>

namespace quendrix {

// True for a byte that begins a two-byte character.
bool IsCp932LeadByte(unsigned char byte);

// The UTF-8 form of `text`. A byte that begins no character is written as
// the four characters \xNN (hex digits in upper case), and `complete` (when
// given) is then set false; otherwise it is set true.
std::string Cp932ToUtf8(std::string_view text, bool* complete = nullptr);

// Appends the UTF-8 form of one code point.
void AppendUtf8(char32_t code, std::string& out);

}  // namespace quendrix
