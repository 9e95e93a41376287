#pragma once

// The viewer's one input: the image file, read whole into memory. Only
// regular files are read; a directory, a FIFO or a device is refused before
// anything is read from it. One implementation per platform
// (whole_file_posix.cpp, whole_file_win32.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "view/failure.h"

namespace quendrix::view {

struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  std::span<const uint8_t> Span() const { return {data.get(), size}; }
};

// Makes room in `bytes` for a file of `size` bytes: one byte more, so that an
// empty file has a buffer too. False, with why in `error`, when it failed.
inline bool ReserveFileBytes(size_t size, FileBytes& bytes,
                             std::string& error) {
  bytes.size = 0;
  bytes.data.reset(new (std::nothrow) uint8_t[size + 1]);
  if (bytes.data) return true;
  return Fail(error,
              "not enough memory to read " + std::to_string(size) + " bytes");
}

// Reads a whole regular file. False, with why in `error`, when it failed.
bool ReadWholeFile(const std::string& path, FileBytes& bytes,
                   std::string& error);

}  // namespace quendrix::view
