#pragma once
// The Setup dialog's field of the global hot key: the platform's hot-key
// control (HOTKEY_CLASS) and the hot key's text in the settings.

#include <string>

class CDataExchange;

// Showing puts the combination that `text` names into control `id`, none for
// an empty or unreadable text; a combination without modifiers or with Shift
// alone, typed into it, becomes one with Ctrl+Alt, as every key typed would
// otherwise start measuring. Saving writes the control's combination as text,
// empty for none, unless it is still the one shown: so a text the control
// cannot show (one with Win, or one the program cannot read) stays as it was.
void DDX_HotKey(CDataExchange& dx, int id, std::u16string& text);
