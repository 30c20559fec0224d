#pragma once

#include <platform/Pasteboard.h>

#include <memory>

namespace platform::ui {

// The application's QClipboard: its clipboard selection, or the primary one that a middle click
// and the X terminals' Shift-Insert paste. Under X11 the
// text counts as taken when the program owns the selection afterwards, the contents as
// requested when another X client asks for the selection's data, and its formats as requested
// when one asks for its TARGETS; on other Qt platforms they never are.
// The clipboard holds one item, so several items written together become one with all their
// representations. Needs a QGuiApplication. Main thread.
class ClipboardPasteboard final : public Pasteboard {
public:
    enum class Selection { clipboard, primary };

    explicit ClipboardPasteboard(Selection selection = Selection::clipboard);
    ~ClipboardPasteboard() override;

    void clearContents() override;
    bool setString(const std::string& text) override;
    std::vector<PasteboardItem> items() override;
    bool writeItems(const std::vector<PasteboardItem>& items) override;
    std::optional<std::string> string() override;
    std::int64_t changeCount() override;
    void setTextFetchedHandler(std::function<void()> handler) override;
    void setContentsRequestedHandler(std::function<void()> handler) override;
    void setFormatsRequestedHandler(std::function<void()> handler) override;
    bool seesRequests() const override;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::ui
