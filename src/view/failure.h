#pragma once

// How the viewer's operations answer, as the converter's do: true when they
// succeeded, false when they failed. The viewer's reasons are texts for its
// user (the system's error, the PNG encoder's message, the argument at
// fault), so an operation that fails also leaves its reason in `error`.

#include <string>
#include <utility>

namespace quendrix::view {

// Puts `reason` into `error` and answers failure: `return Fail(error, ...);`.
inline bool Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

}  // namespace quendrix::view
