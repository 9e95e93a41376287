#pragma once

// The contact sheet as a PNG file with a four-colour palette. The build
// writes PNG only where libpng is installed (not for Windows); elsewhere
// WritePng refuses and the sheet is written as a BMP.

#include <string>

#include "view/contact_sheet.h"
#include "view/failure.h"

namespace quendrix::view {

// Whether this build writes PNG files.
bool CanWritePng();

// Writes the sheet as a PNG file. False, with why in `error`, when it could
// not be written (and then leaves no file).
bool WritePng(const Sheet& sheet, const std::string& path, std::string& error);

}  // namespace quendrix::view
