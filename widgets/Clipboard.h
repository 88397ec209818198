#pragma once

#include <string>
#include <string_view>

// The system clipboard's text, UTF-8; lines end in line feeds here whatever the system uses.
void SetClipboardText(std::string_view text);
std::string ClipboardText();
