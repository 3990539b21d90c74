#pragma once
// Saving the board where the user chooses: a PNG file of the frozen picture
// with the pinned shapes drawn, and beside it a CSV file of the same name with
// a row for each shape. Nothing is written unless the user asks, and a file
// that is there is replaced only when the user says so.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "measure/board.h"
#include "measure/edges.h"

// Asks for the files in the Save As dialog, and, when either is there already,
// whether to replace it: no gives the dialog back. None when the user cancelled.
std::optional<BoardFileNames> AskWhereToSave(HWND owner);

// Writes the picture (as PNG) and the CSV file; the file that could not be
// written, which is then as it was, if any.
std::optional<std::wstring> WriteBoardFiles(const BoardFileNames& files, const PixelView& picture,
                                            std::string_view csv);

// Tells the user that `file` could not be written.
void ReportNotSaved(HWND owner, const std::wstring& file);
