#include "app/link_definition.h"

#include "bitmap/bitmap_header.h"
#include "model/messages.h"
#include "platform/message_line.h"

namespace quendrix {
namespace {

constexpr int kEnd = -1;
constexpr int kCtrlZ = 0x1A;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 sequence that `lead` begins (1 for any byte that
// begins none).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  return 1;
}

// How many bytes at the end of `bytes` begin a UTF-8 sequence that the end
// cuts short (0 when none does).
size_t CutSequence(std::string_view bytes) {
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further
    return Utf8Length(byte) > back ? back : 0;
  }
  return 0;
}

}  // namespace

int TextModeReader::NextRaw() {
  if (pending_ >= 0) {
    int byte = pending_;
    pending_ = -1;
    return byte;
  }
  if (position_ == filled_) {
    int64_t got = file_.Read(buffer_, sizeof buffer_);
    if (got <= 0) return kEnd;
    position_ = 0;
    filled_ = static_cast<size_t>(got);
  }
  return buffer_[position_++];
}

int TextModeReader::Next() {
  if (ended_) return kEnd;
  int byte = NextRaw();
  if (byte == '\r') {
    int after = NextRaw();
    if (after == '\n') return '\n';
    pending_ = after;  // a lone carriage return stays
  }
  if (byte == kCtrlZ || byte == kEnd) {
    ended_ = true;
    return kEnd;
  }
  return byte;
}

std::optional<std::string> TextModeReader::ReadLine(size_t limit) {
  std::string line;
  while (line.size() < limit) {
    int byte = Next();
    if (byte == kEnd) break;
    line.push_back(static_cast<char>(byte));
    if (byte == '\n') break;
  }
  if (line.empty()) return std::nullopt;
  return line;
}

void LinkEncodingDetector::Feed(std::string_view bytes) {
  if (seen_ < kByteOrderMark.size()) {
    head_ += bytes.substr(0, kByteOrderMark.size() - seen_);
    mark_ = head_ == kByteOrderMark;
  }
  seen_ += bytes.size();
  if (!valid_) return;
  for (char c : bytes) high_ = high_ || static_cast<unsigned char>(c) > 127;
  std::string text = pending_ + std::string(bytes);
  const size_t cut = CutSequence(text);
  pending_ = text.substr(text.size() - cut);
  text.resize(text.size() - cut);
  valid_ = IsValidUtf8(text);
}

LinkEncoding LinkEncodingDetector::Encoding() const {
  const bool utf8 = valid_ && pending_.empty() && (mark_ || high_);
  return utf8 ? LinkEncoding::kUtf8 : LinkEncoding::kCp932;
}

LinkEncoding DetectLinkEncoding(std::string_view bytes) {
  LinkEncodingDetector detector;
  detector.Feed(bytes.substr(0, bytes.find(static_cast<char>(kCtrlZ))));
  return detector.Encoding();
}

DefinitionLine ParseDefinitionLine(std::string_view line, LinkEncoding encoding) {
  // The line is a C string: a zero byte ends it.
  line = line.substr(0, line.find('\0'));
  DefinitionLine result;
  if (!line.empty() && line.front() == '#') {
    result.comment = true;
    return result;
  }
  size_t k = std::string_view::npos;
  for (std::string_view keyword : {"LOD2", "lod2", "LOAD", "load"}) {
    k = line.find(keyword);
    if (k != std::string_view::npos) {
      result.keyword = true;
      result.lod2 = keyword == "LOD2" || keyword == "lod2";
      break;
    }
  }
  if (!result.keyword) return result;
  // The keyword, one separator character, then the name up to the line feed
  // (or to the end of a last line that has none).
  size_t start = k + 5;
  if (encoding == LinkEncoding::kUtf8 && k + 4 < line.size()) {
    start = k + 4 + Utf8Length(static_cast<unsigned char>(line[k + 4]));
  }
  size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') --end;
  if (start < end) result.name = std::string(line.substr(start, end - start));
  return result;
}

int ReadLinkDefinition(Platform& platform, const std::string& name,
                       ImageTable& table) {
  std::unique_ptr<InputFile> file = platform.OpenForReading(name);
  if (!file) {
    platform.ShowMessage(MessageIcon::kError, kDefinitionOpen, name);
    return -1;
  }
  // A first pass finds the encoding; the second reads the lines.
  LinkEncodingDetector detector;
  char buffer[4096];
  for (int64_t got; (got = file->Read(buffer, sizeof buffer)) > 0;) {
    const std::string_view piece(buffer, static_cast<size_t>(got));
    const size_t ctrlZ = piece.find(static_cast<char>(kCtrlZ));
    detector.Feed(piece.substr(0, ctrlZ));
    if (ctrlZ != std::string_view::npos) break;
  }
  const LinkEncoding encoding = detector.Encoding();
  const bool restarted = file->Seek(detector.HasByteOrderMark() ? 3 : 0);
  TextModeReader reader(*file);
  int slot = 0;
  while (restarted) {
    std::optional<std::string> line = reader.ReadLine(kMaxLinePiece);
    if (!line) break;
    DefinitionLine parsed = ParseDefinitionLine(*line, encoding);
    if (parsed.comment) continue;
    ImageEntry& entry = table.slots[slot];
    if (parsed.keyword) entry.lod2 = parsed.lod2;
    if (ReadBitmapHeader(platform, parsed.name, entry) == 1 &&
        ++slot == kMaxImages) {
      break;
    }
  }
  return 0;
}

}  // namespace quendrix
