#pragma once

#include <platform/Pasteboard.h>

namespace platform::ui {

// The application's QClipboard, its clipboard selection (not the primary one). Under X11 the
// text counts as taken when the program owns the selection afterwards. Needs a
// QGuiApplication. Main thread.
class ClipboardPasteboard final : public Pasteboard {
public:
    void clearContents() override;
    bool setString(const std::string& text) override;
};

}  // namespace platform::ui
