#pragma once

#include "platform/platform.h"

namespace quendrix {

// The platform on POSIX systems: files through the C library's descriptors,
// messages as lines on standard error. Names that are read (Tavik.cmd, the
// link definition file, bitmaps) are found as a Windows job means them
// (platform/posix/name_resolution.h); names that are written or deleted are
// used as they stand.
class PosixPlatform : public Platform {
 public:
  std::string CurrentDirectory() override;
  char PathSeparator() const override { return '/'; }
  bool PathExists(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  SmallFile ReadSmallFile(const std::string& path, size_t limit) override;
  void ShowMessage(MessageIcon icon, std::string_view text,
                   std::string_view name) override;
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
  // Also remembers the new file, so that SIGINT, SIGTERM and SIGHUP remove
  // it until it is renamed or removed (see pending_output.h).
  std::unique_ptr<OutputFile> CreateForWriting(const std::string& path) override;
  uint32_t ProcessId() override;
  // Large blocks are handed over with their pages already in place.
  std::unique_ptr<uint8_t[]> Allocate(size_t size) override;
};

}  // namespace quendrix
