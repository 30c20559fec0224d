#pragma once

#include <string>

namespace platform {

// The user's general clipboard. The backend of the desktop is platform::ui::ClipboardPasteboard
// (it needs the GUI application); tests use platform::testing::InMemoryPasteboard. Main thread.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    virtual void clearContents() = 0;
    // Puts `text` on the clipboard; whether the clipboard took it.
    virtual bool setString(const std::string& text) = 0;
};

}  // namespace platform
