#pragma once

#include <platform/Pasteboard.h>

#include <optional>

namespace platform::testing {

// A clipboard in memory that can be made to refuse text, as a clipboard another program holds
// on to does. A test acts as another program through copyAsOtherProgram() and
// readAsOtherProgram().
class InMemoryPasteboard final : public Pasteboard {
public:
    void clearContents() override;
    bool setString(const std::string& text) override;
    std::vector<PasteboardItem> items() override { return items_; }
    bool writeItems(const std::vector<PasteboardItem>& items) override;
    std::optional<std::string> string() override;
    std::int64_t changeCount() override { return changeCount_; }
    void setTextFetchedHandler(std::function<void()> handler) override { fetched_ = std::move(handler); }
    void setContentsRequestedHandler(std::function<void()> handler) override { requested_ = std::move(handler); }
    // The asks a test simulates come only when it makes them, so nothing waits for them.
    void setFormatsRequestedHandler(std::function<void()>) override {}
    bool seesRequests() const override { return false; }

    // Every later setString() leaves the contents as they are and answers false.
    void setRefusesText(bool refuses) { refuses_ = refuses; }

    // Another program copies `items`: the contents change and are no longer this program's.
    void copyAsOtherProgram(std::vector<PasteboardItem> items);
    // Another program pastes: the text it gets, and the fetched handler runs when this program
    // put that text there (the requested handler too, as for askAsOtherProgram()).
    std::optional<std::string> readAsOtherProgram();
    // Another program (a compositor bridging the clipboard, say) asks what the clipboard holds:
    // the requested handler runs when this program put the contents there.
    void askAsOtherProgram();

    // The plain text the clipboard holds; none when it was cleared or never written.
    std::optional<std::string> contents() const;
    int clearCount() const { return clearCount_; }

private:
    std::vector<PasteboardItem> items_;
    bool ownText_ = false;
    bool refuses_ = false;
    int clearCount_ = 0;
    std::int64_t changeCount_ = 0;
    std::function<void()> fetched_;
    std::function<void()> requested_;
};

}  // namespace platform::testing
