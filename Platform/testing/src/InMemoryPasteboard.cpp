#include <platform/testing/InMemoryPasteboard.h>

namespace platform::testing {

namespace {

std::optional<std::string> plainTextOf(const std::vector<PasteboardItem>& items) {
    for (const auto& item : items)
        for (const auto& entry : item)
            if (entry.type == Pasteboard::plainTextType) return entry.data;
    return std::nullopt;
}

}  // namespace

void InMemoryPasteboard::clearContents() {
    items_.clear();
    ownText_ = false;
    ++clearCount_;
    ++changeCount_;
}

bool InMemoryPasteboard::setString(const std::string& text) {
    if (refuses_) return false;
    items_ = {{{plainTextType, text}}};
    ownText_ = true;
    ++changeCount_;
    return true;
}

bool InMemoryPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    items_ = items;
    ownText_ = true;
    ++changeCount_;
    return true;
}

std::optional<std::string> InMemoryPasteboard::string() { return plainTextOf(items_); }

void InMemoryPasteboard::copyAsOtherProgram(std::vector<PasteboardItem> items) {
    items_ = std::move(items);
    ownText_ = false;
    ++changeCount_;
}

std::optional<std::string> InMemoryPasteboard::readAsOtherProgram() {
    askAsOtherProgram();
    auto text = plainTextOf(items_);
    if (text && ownText_ && fetched_) {
        auto handler = fetched_;
        handler();
    }
    return text;
}

void InMemoryPasteboard::askAsOtherProgram() {
    if (!ownText_ || !requested_) return;
    auto handler = requested_;
    handler();
}

std::optional<std::string> InMemoryPasteboard::contents() const { return plainTextOf(items_); }

}  // namespace platform::testing
