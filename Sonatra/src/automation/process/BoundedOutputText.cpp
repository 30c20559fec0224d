#include <sonatra/automation/process/BoundedOutputText.h>

#include <algorithm>

namespace sonatra {
namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The largest cut at most `at` that falls between two characters of `text`.
std::size_t characterBoundary(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && isContinuationByte(text[at])) --at;
    return at;
}

}  // namespace

void BoundedOutputText::append(std::string_view text) {
    // The head is one piece: once anything went past it, it takes no more.
    if (tail_.empty() && head_.size() < keptBytes) {
        const std::size_t taken = characterBoundary(text, std::min(text.size(), keptBytes - head_.size()));
        head_.append(text.substr(0, taken));
        text.remove_prefix(taken);
    }
    tail_.append(text);
    // Trimmed only once it holds twice what is kept, so that each byte is moved a bounded number of times.
    if (tail_.size() > 2 * keptBytes) {
        const std::size_t cut = characterBoundary(tail_, tail_.size() - keptBytes);
        leftOut_ += static_cast<std::int64_t>(cut);
        tail_.erase(0, cut);
    }
}

std::string BoundedOutputText::text() const {
    std::string_view tail = tail_;
    std::int64_t leftOut = leftOut_;
    if (tail.size() > keptBytes) {
        const std::size_t cut = characterBoundary(tail, tail.size() - keptBytes);
        leftOut += static_cast<std::int64_t>(cut);
        tail.remove_prefix(cut);
    }
    if (leftOut == 0) return head_ + std::string(tail);
    return head_ + "\n[... " + std::to_string(leftOut) + " bytes left out ...]\n" + std::string(tail);
}

}  // namespace sonatra
