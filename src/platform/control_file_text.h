#pragma once

// The text of Tavik.cmd as the profile reader reads it, from the file's bytes.
// Editors save it in one of three ways:
//
//   EF BB BF ...      UTF-8 with a byte-order mark: the mark is skipped
//   FF FE ... / FE FF ...
//                     UTF-16, little or big endian, with its byte-order
//                     mark: decoded to UTF-8
//   anything else     the bytes as they stand (code page 932, or UTF-8
//                     without a mark)
//
// Section and key names are ASCII in every form, so the profile reader finds
// them alike. A value then reaches the job in UTF-8 or in code page 932, and
// a name is taken as UTF-8 when it is valid UTF-8.

#include <string>
#include <string_view>

namespace quendrix {

// Pure: no I/O. In UTF-16 an unpaired surrogate becomes U+FFFD and an odd
// last byte is dropped.
std::string DecodeControlFileText(std::string_view bytes);

}  // namespace quendrix
