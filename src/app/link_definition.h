#pragma once

// The link definition file: the list of bitmaps that make up one Image.img.
//
//   # a comment (first character '#')
//   load logo.bmp        a picture, flag 0 in its header
//   LOD2 C:\art\big.bmp  a picture, flag 1 in its header
//
// Keywords are the exact byte strings LOD2, lod2, LOAD and load, found
// anywhere in a line, searched for in that order; the name is taken by
// position: it starts after the keyword and one separator character, and
// runs to the end of the line's text (the line feed is never part of it). A
// line without a keyword names no file, and so gives the bitmap open message.
// The file is read as the Windows C run-time reads a text file, in lines of
// at most 249 characters.
//
// The file is UTF-8 (as editors save it today) or code page 932 (as a
// Japanese Windows saved it): a UTF-8 byte-order mark at its start is
// skipped, and a file that is valid UTF-8 and has the mark or any byte above
// 127 is UTF-8; any other file is code page 932. Names keep the bytes of the
// file, and so its encoding: the platform opens and shows a name that is
// valid UTF-8 as UTF-8, any other as code page 932.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/image_table.h"
#include "platform/platform.h"

namespace quendrix {

// Reads a file as the Windows C run-time does in text mode: a carriage return
// directly before a line feed is dropped, and a Ctrl-Z byte ends the file.
// Lines come back as fgets gives them: at most `limit` characters, ending
// after the line feed when one came within the limit.
class TextModeReader {
 public:
  explicit TextModeReader(InputFile& file) : file_(file) {}
  // The next line, or nothing at the end of the file.
  std::optional<std::string> ReadLine(size_t limit);

 private:
  int NextRaw();
  int Next();
  InputFile& file_;
  unsigned char buffer_[4096];
  size_t position_ = 0;
  size_t filled_ = 0;
  int pending_ = -1;  // a raw byte read ahead after a carriage return
  bool ended_ = false;
};

// The longest line piece read at once, line feed included.
inline constexpr size_t kMaxLinePiece = 249;

enum class LinkEncoding { kCp932, kUtf8 };

// Finds the encoding of a link definition file as it streams past, without
// keeping it: feed the bytes in order, up to the first Ctrl-Z (where text
// mode ends the file), then ask.
class LinkEncodingDetector {
 public:
  void Feed(std::string_view bytes);
  LinkEncoding Encoding() const;
  // True when the file starts with the UTF-8 byte-order mark.
  bool HasByteOrderMark() const { return mark_; }

 private:
  std::string head_;     // the first bytes, until the mark can be told
  std::string pending_;  // a character cut by the end of the last piece
  bool mark_ = false;
  bool high_ = false;
  bool valid_ = true;
  size_t seen_ = 0;
};

// The encoding of a whole file's bytes. Pure: no I/O.
LinkEncoding DetectLinkEncoding(std::string_view bytes);

struct DefinitionLine {
  bool comment = false;
  uint8_t lod2 = 0;
  bool keyword = false;
  std::string name;
};

// What one line piece says. Pure: no I/O. The separator after the keyword is
// one byte in code page 932 (as the program has always read it) and one
// whole character in UTF-8, where an ideographic space takes three bytes.
DefinitionLine ParseDefinitionLine(std::string_view line,
                                   LinkEncoding encoding = LinkEncoding::kCp932);

// Reads the definition file `name` and fills `table` through the bitmap
// header reader, one slot per accepted bitmap, at most 99. Returns 0, or -1
// when the file cannot be opened (after showing why).
int ReadLinkDefinition(Platform& platform, const std::string& name,
                       ImageTable& table);

}  // namespace quendrix
