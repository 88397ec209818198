#pragma once

#include <string>
#include <string_view>

#include "widgets/Placement.h"

// The system clipboard's text, UTF-8; lines end in line feeds here whatever the system uses.
void SetClipboardText(std::string_view text);
std::string ClipboardText();
// The size in pixels of the image on the clipboard; 0 × 0 for none.
TSize ClipboardPictureSize();
