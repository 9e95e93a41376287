/*
 * An in-memory file system for tests, keyed by Absolute, which joins relative paths onto
 * currentDirectory. Readers get a FakeInputFile with its own copy of the bytes, which logs each
 * seek and read into readLog. Writers get a FakeOutputFile that appends into files_ under its path
 * and draws down diskSpace when it is set. The public sets and optionals arrange failures, and the
 * counters record opens and whole-file reads.
 */
#include "testing/fake_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/message_line.h"

namespace quendrix {

void PrintTo(const RecordedMessage& message, std::ostream* out) {
  *out << MessageLine(message.icon, message.text, message.name);
}

namespace {

class FakeInputFile : public InputFile {
 public:
  FakeInputFile(std::string bytes, std::vector<std::string>& log)
      : bytes_(std::move(bytes)), log_(log) {}

  // Negative offsets fail. An offset past the end is accepted and makes the next Read return 0.
  // The seek is logged even when it fails.
  bool Seek(int64_t offset) override {
    log_.push_back("seek " + std::to_string(offset));
    if (offset < 0) return false;
    position_ = offset;
    return true;
  }

  // Copies at most the bytes left after position_: with 10 bytes, position 6 and size 100 it
  // copies 4 and moves to 10, and the next call returns 0.
  int64_t Read(void* buffer, size_t size) override {
    log_.push_back("read " + std::to_string(size));
    if (position_ >= static_cast<int64_t>(bytes_.size())) return 0;
    size_t count = std::min(size, bytes_.size() - static_cast<size_t>(position_));
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += static_cast<int64_t>(count);
    return static_cast<int64_t>(count);
  }

  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::string bytes_;  // a snapshot: later changes to the file are not seen
  // Refers to the platform's readLog, so the platform must outlive every file it opened.
  std::vector<std::string>& log_;
  int64_t position_ = 0;
};

}  // namespace

// Kept outside the unnamed namespace because FakePlatform befriends quendrix::FakeOutputFile, and
// that friendship is what lets it write into files_.
class FakeOutputFile : public OutputFile {
 public:
  FakeOutputFile(FakePlatform& platform, std::string path)
      : platform_(platform), path_(std::move(path)) {}

  bool Write(const void* data, size_t size) override {
    // Looked up on each write, so a file removed after creation is made again by the next write.
    std::string& file = platform_.files_[path_];
    // With diskSpace set, a write keeps only the room that is left and reports the shortfall: 10
    // bytes with 4 left appends 4, leaves 0 and returns false.
    if (platform_.diskSpace) {
      size_t room = std::min(*platform_.diskSpace, size);
      file.append(static_cast<const char*>(data), room);
      *platform_.diskSpace -= room;
      return room == size;
    }
    file.append(static_cast<const char*>(data), size);
    return true;
  }

  bool Close() override { return true; }

 private:
  FakePlatform& platform_;
  std::string path_;
};

FakePlatform::FakePlatform() { directories_.insert("/"); }

std::string FakePlatform::Absolute(const std::string& path) const {
  // Paths are not normalised for "." or "..": "a/b" under "/job" becomes "/job/a/b".
  if (path.empty() || path.front() == '/') return path;
  return currentDirectory + "/" + path;
}

void FakePlatform::AddFile(const std::string& path, std::string bytes) {
  files_[Absolute(path)] = std::move(bytes);
}

void FakePlatform::AddDirectory(const std::string& path) {
  directories_.insert(Absolute(path));
}

bool FakePlatform::HasFile(const std::string& path) const {
  return files_.count(Absolute(path)) != 0;
}

std::vector<std::string> FakePlatform::FilesStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  const std::string full = Absolute(prefix);
  // Map keys are sorted, so every path with the prefix follows lower_bound without a gap;
  // "/job/out" also matches "/job/output".
  for (auto it = files_.lower_bound(full);
       it != files_.end() && it->first.compare(0, full.size(), full) == 0; ++it) {
    found.push_back(it->first);
  }
  return found;
}

const std::string& FakePlatform::FileBytes(const std::string& path) const {
  return files_.at(Absolute(path));
}

bool FakePlatform::PathExists(const std::string& path) {
  if (path.empty()) return false;
  std::string full = Absolute(path);
  return files_.count(full) != 0 || directories_.count(full) != 0 ||
         full == currentDirectory;
}

bool FakePlatform::RemoveFile(const std::string& path) {
  return files_.erase(Absolute(path)) != 0;
}

bool FakePlatform::RenameFile(const std::string& from, const std::string& to) {
  auto found = files_.find(Absolute(from));
  if (found == files_.end()) return false;
  // The bytes are taken out before erase, which destroys the entry. An existing file at `to` is
  // replaced.
  std::string bytes = std::move(found->second);
  files_.erase(found);
  files_[Absolute(to)] = std::move(bytes);
  return true;
}

std::string_view FakePlatform::TextOf(const std::string& path) const {
  auto found = files_.find(Absolute(path));
  return found == files_.end() ? std::string_view() : std::string_view(found->second);
}

SmallFile FakePlatform::ReadSmallFile(const std::string& path, size_t limit) {
  SmallFile file;
  const std::string full = Absolute(path);
  auto found = files_.find(full);
  if (found == files_.end()) {
    // A directory reads as unreadable, not missing.
    file.status = directories_.count(full) != 0 ? SmallFileStatus::kUnreadable
                                                : SmallFileStatus::kMissing;
    return file;
  }
  // A file of exactly `limit` bytes is still read. Refused reads are not counted.
  if (unreadable.count(full) != 0 || found->second.size() > limit) {
    file.status = SmallFileStatus::kUnreadable;
    return file;
  }
  ++smallFileReads[full];
  file.status = SmallFileStatus::kRead;
  file.bytes = found->second;
  return file;
}

void FakePlatform::ShowMessage(MessageIcon icon, std::string_view text,
                               std::string_view name) {
  messages.push_back({icon, std::string(text), std::string(name)});
}

std::unique_ptr<InputFile> FakePlatform::OpenForReading(const std::string& path) {
  std::string full = Absolute(path);
  auto found = files_.find(full);
  if (path.empty() || found == files_.end() || unreadable.count(full) != 0) {
    return nullptr;
  }
  ++opensForReading[full];
  return std::make_unique<FakeInputFile>(found->second, readLog);
}

std::unique_ptr<OutputFile> FakePlatform::CreateForWriting(
    const std::string& path) {
  std::string full = Absolute(path);
  // Exclusive, as on every platform: a name that is taken fails.
  if (uncreatable.count(full) != 0 || directories_.count(full) != 0 ||
      files_.count(full) != 0) {
    return nullptr;
  }
  // Inserts an empty file now, so the name is taken and a second create fails even before any
  // write.
  files_[full];
  return std::make_unique<FakeOutputFile>(*this, full);
}

std::unique_ptr<uint8_t[]> FakePlatform::Allocate(size_t size) {
  if (allocationLimit && size > *allocationLimit) return nullptr;
  return Platform::Allocate(size);
}

}  // namespace quendrix
