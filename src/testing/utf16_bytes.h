#pragma once

// Text as an editor saves it in UTF-16 ("Unicode" in Notepad), for the tests
// of control files.

#include <string>
#include <string_view>

namespace quendrix {

// `text` as UTF-16 bytes behind their byte-order mark, in either byte order.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian);

}  // namespace quendrix
