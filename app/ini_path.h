#pragma once

#include <string>
#include <string_view>

// The settings file of an executable: its own path with the extension
// replaced by ".ini" (appended when it has none). An empty module path,
// which stands for a failed lookup, gives the bare "Pxtape.ini".
std::string IniPathForModule(std::string_view modulePath);
