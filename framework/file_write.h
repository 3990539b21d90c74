#pragma once
// Writing a whole file so that it is never found half written.

#include <string>
#include <string_view>

// Writes `bytes` as the file `path`: into a new file in the same folder first,
// which then takes the place of the file of that name, if there is one. False
// when it could not be written, and then what `path` held is as it was.
bool WriteFileReplacing(const std::wstring& path, std::string_view bytes);
