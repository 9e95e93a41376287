/*
 * Checks that DecodeContro lFileText gives the same UTF-8 text for each of the four encodings an
 * editor may save in, and that the profile reader then finds the same settings in it. A second
 * table covers input without a mark and the edge cases of UTF-16 decoding.
 */
#include "platform/control_file_text.h"

#include <gtest/gtest.h>

#include "platform/profile.h"

namespace quendrix {
namespace {

using namespace std::string_literals;

// `text` (ASCII or UTF-8 of the basic plane) as UTF-16 with its mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  // Each unit is split into its two bytes, written high byte first after FE FF and low byte first
  // after FF FE.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

TEST(ControlFileTextTest, EveryEncodingGivesTheSameSettings) {
  const std::u16string text = u"[Convert]\r\nCtrlFile=一覧-Müller.txt\r\nNoHeader=1\r\n";
  const std::string utf8 = "[Convert]\r\nCtrlFile=一覧-Müller.txt\r\nNoHeader=1\r\n";
  const struct {
    const char* why;
    std::string bytes;
  } cases[] = {
      {"UTF-8 without a mark", utf8},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-16 little endian", Utf16(text, false)},
      {"UTF-16 big endian", Utf16(text, true)},
  };
  for (const auto& c : cases) {
    const std::string decoded = DecodeControlFileText(c.bytes);
    EXPECT_EQ(decoded, utf8) << c.why;
    EXPECT_EQ(ProfileText(decoded, "Convert", "CtrlFile", "", 101), "一覧-Müller.txt") << c.why;
    // The section and key are given here in lower case, so the test expects the lookup to ignore
    // ASCII case.
    EXPECT_EQ(ProfileInt(decoded, "convert", "noheader", 0), 1) << c.why;
  }
}

TEST(ControlFileTextTest, OtherBytesStayAsTheyAre) {
  const struct {
    const char* why;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"code page 932", "CtrlFile=\x88\xEA\x97\x97.txt", "CtrlFile=\x88\xEA\x97\x97.txt"},
      {"empty", "", ""},
      {"a mark cut short", "\xEF\xBB", "\xEF\xBB"},
      {"a mark alone", "\xFF\xFE", ""},
      {"an odd last byte", "\xFF\xFE" "a\0b"s, "a"},
      {"a supplementary character", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"an unpaired surrogate", "\xFE\xFF\xD8\x3D\x00x"s, "\xEF\xBF\xBDx"},
  };
  // In the unpaired case, D83D is followed by 0078, which is no low surrogate, so D83D becomes
  // U+FFFD (EF BF BD) and the 'x' is still decoded.
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeControlFileText(c.bytes), c.text) << c.why;
  }
}

}  // namespace
}  // namespace quendrix
