// The PNG writer of builds without libpng: none.

#include "view/sheet_png.h"

namespace quendrix::view {

bool CanWritePng() { return false; }

std::string WritePng(const Sheet&, const std::string& path) {
  return path + ": this build writes no PNG files; name the contact sheet *.bmp";
}

}  // namespace quendrix::view
