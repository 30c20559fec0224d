#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One representation of a clipboard item: its mime type and its raw bytes.
struct PasteboardEntry {
    std::string type;
    std::string data;
    friend bool operator==(const PasteboardEntry&, const PasteboardEntry&) = default;
};

// One clipboard item: its representations in the order the clipboard lists them.
using PasteboardItem = std::vector<PasteboardEntry>;

// The user's general clipboard. The backend of the desktop is platform::ui::ClipboardPasteboard
// (it needs the GUI application); tests use platform::testing::InMemoryPasteboard. Main thread.
class Pasteboard {
public:
    static constexpr const char* plainTextType = "text/plain";

    virtual ~Pasteboard() = default;

    virtual void clearContents() = 0;
    // Puts `text` on the clipboard; whether the clipboard took it.
    virtual bool setString(const std::string& text) = 0;

    // Every item with every representation that has data, in order.
    virtual std::vector<PasteboardItem> items() = 0;
    // Puts `items` on the clipboard in one write; whether the clipboard took them.
    virtual bool writeItems(const std::vector<PasteboardItem>& items) = 0;
    // The plain text on the clipboard; none when it holds no text.
    virtual std::optional<std::string> string() = 0;
    // Moves on every change of the contents: this program's writes and other programs' copies.
    virtual std::int64_t changeCount() = 0;
    // Called each time another program has read the text this program put on the clipboard;
    // an empty handler removes it.
    virtual void setTextFetchedHandler(std::function<void()> handler) = 0;
    // Called each time another program has asked for the data of the contents this program put
    // on the clipboard last; asks for the formats they come in, and asks about earlier contents,
    // do not count. A Wayland compositor that keeps the clipboard for when its owner ends asks
    // for the data once it has offered the new contents to its own programs. An empty handler
    // removes it.
    virtual void setContentsRequestedHandler(std::function<void()> handler) = 0;
    // Called each time another program has asked which formats the contents this program put on
    // the clipboard last come in: a program that keeps track of what the clipboard holds asks
    // so as soon as the clipboard has a new owner. An empty handler removes it.
    virtual void setFormatsRequestedHandler(std::function<void()> handler) = 0;
    // Whether this clipboard tells of other programs' asks at all (an X selection does).
    virtual bool seesRequests() const = 0;
};

}  // namespace platform
