// The PNG writer of builds without libpng: none.

#include "view/sheet_png.h"

namespace quendrix::view {

bool CanWritePng() { return false; }

bool WritePng(const Sheet&, const std::string& path, std::string& error) {
  return Fail(
      error,
      path + ": this build writes no PNG files; name the contact sheet *.bmp");
}

}  // namespace quendrix::view
