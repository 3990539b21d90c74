// Another program in front of Pixtape: the system's Notepad (Wine's own under Wine, of
// the same prefix: a key typed into a program that is not Wine's never reaches Wine).
#pragma once

#include <windows.h>

namespace e2e {

class OtherProgram {
public:
    // Starts Notepad and waits until its window is on the screen with the focus; throws
    // HarnessError if it does not come to that.
    OtherProgram();
    // Ends it.
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    HWND Window() const { return m_window; }
    // Gives it the focus and the activation again, as a click on it would.
    void Activate() const;

private:
    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
};

}  // namespace e2e
