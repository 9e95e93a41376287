#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace quendrix {
namespace {

TEST(Cp932Test, DecodesEveryKindOfCharacter) {
  struct Case {
    std::string bytes;
    std::string utf8;
    bool complete;
  };
  const Case cases[] = {
      {"plain.bmp", "plain.bmp", true},
      {"\x89\xE6\x91\x9C", "画像", true},
      {"\xB6\xC5", "ｶﾅ", true},               // half-width katakana
      {"\x83\x5C\x95\x5C", "ソ表", true},      // trail bytes that are '\'
      {"\x81\x40", "\xE3\x80\x80", true},      // the ideographic space
      {"\x87\x40", "①", true},                 // a circled digit, row 13
      {"\xF0\x40", "\xEE\x80\x80", true},      // user-defined: U+E000
      {"\x80\xA0\xFD\xFE\xFF", "\\x80\\xA0\\xFD\\xFE\\xFF", false},
      {"\x83", "\\x83", false},                // a lead byte at the end
      {"\x83\x7F" "a", "\\x83\x7F" "a", false},  // no valid trail byte
      {"\x85\x40", "\\x85@", false},           // an unassigned pair
  };
  for (const Case& c : cases) {
    bool complete = !c.complete;
    EXPECT_EQ(Cp932ToUtf8(c.bytes, &complete), c.utf8);
    EXPECT_EQ(complete, c.complete) << c.utf8;
  }
}

}  // namespace
}  // namespace quendrix
