// The keys the program has always had, in the order it writes them: every save writes
// them all, whatever else it writes. The unit tests of the settings and the end-to-end
// tests of the saved file both hold the program to them.
#pragma once

// {section, key}
inline constexpr const char* kOriginalKeys[][2] = {
    {"ZoomDlg", "DlgX"},     {"ZoomDlg", "DlgY"},          {"ZoomDlg", "Width"},
    {"ZoomDlg", "Height"},   {"ZoomDlg", "Zoom"},          {"ZoomDlg", "GuideColor"},
    {"ZoomDlg", "GuideXOR"}, {"PseudoDesktop", "PenSize"}, {"PseudoDesktop", "PenColor"},
    {"MainDlg", "UserUnit"}, {"MainDlg", "TopMost"},       {"MainDlg", "ZoomDlg"},
    {"MainDlg", "Shape"},    {"MainDlg", "WaitTime"},      {"MainDlg", "DlgX"},
    {"MainDlg", "DlgY"},
};
