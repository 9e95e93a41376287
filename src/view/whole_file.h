#pragma once

// The viewer's one input: the image file, read whole into memory. Only
// regular files are read; a directory, a FIFO or a device is refused before
// anything is read from it. One implementation per platform
// (whole_file_posix.cpp, whole_file_win32.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quendrix::view {

struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  std::span<const uint8_t> Span() const { return {data.get(), size}; }
};

// Reads a whole regular file. Returns an empty string, or why it failed.
std::string ReadWholeFile(const std::string& path, FileBytes& bytes);

}  // namespace quendrix::view
