#include "ConversionStream.h"

#include <algorithm>

namespace hanzary {

ConversionStream::ConversionStream(const Converter& converter, Sink sink, std::size_t chunkBytes)
    : converter_(converter), sink_(std::move(sink)), chunkBytes_(std::max<std::size_t>(chunkBytes, 1)), pending_(converter.steps().size()) {}

void ConversionStream::write(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size(); offset += chunkBytes_) hand(0, text.substr(offset, chunkBytes_), false);
}

void ConversionStream::finish() { hand(0, {}, true); }

// A step converts once it holds a chunk, or twice what its last conversion left where that is
// more (a text with nowhere to cut), so that its work stays linear in the text's length.
void ConversionStream::hand(std::size_t step, std::string_view text, bool complete) {
    if (step == pending_.size()) {
        if (!text.empty()) sink_(text);
        return;
    }
    Pending& pending = pending_[step];
    pending.text += text;
    if (!complete && pending.text.size() < std::max(chunkBytes_, 2 * pending.held)) return;
    std::string converted;
    const std::size_t settled = converter_.steps()[step].convertSettled(pending.text, complete, converted);
    pending.text.erase(0, settled);
    pending.held = pending.text.size();
    hand(step + 1, converted, complete);
}

}  // namespace hanzary
