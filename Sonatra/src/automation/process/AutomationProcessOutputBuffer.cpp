#include <sonatra/automation/process/AutomationProcessOutputBuffer.h>

#include "Utf8StreamDecoder.h"

#include <optional>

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

void AutomationProcessOutputBuffer::append(std::string_view chunk, bool toStdout) {
    if (chunk.empty()) return;
    {
        std::scoped_lock guard(lock_);
        const std::string text = decodeUtf8Chunk(toStdout ? pendingStdout_ : pendingStderr_, chunk);
        if (text.empty()) return;
        (toStdout ? stdout_ : stderr_).append(text);
        unreported_ = true;
    }
    reportIfDue(false);
}

void AutomationProcessOutputBuffer::finish() {
    {
        std::scoped_lock guard(lock_);
        for (auto [pending, text] : {std::pair{&pendingStdout_, &stdout_}, std::pair{&pendingStderr_, &stderr_}}) {
            const std::string rest = finishUtf8(*pending);
            if (rest.empty()) continue;
            text->append(rest);
            unreported_ = true;
        }
    }
    reportIfDue(true);
}

std::pair<std::string, std::string> AutomationProcessOutputBuffer::snapshot() const {
    std::scoped_lock guard(lock_);
    return {stdout_.text(), stderr_.text()};
}

void AutomationProcessOutputBuffer::reportIfDue(bool force) {
    std::scoped_lock ordered(reportLock_);
    std::optional<std::pair<std::string, std::string>> texts;
    {
        std::scoped_lock guard(lock_);
        texts = takeReport(force);
    }
    if (texts) progress_(texts->first, texts->second);
}

std::optional<std::pair<std::string, std::string>> AutomationProcessOutputBuffer::takeReport(bool force) {
    if (!unreported_ || !progress_) return std::nullopt;
    auto& scheduler = platform::Scheduler::shared();
    const platform::Duration now = scheduler.uptime();
    if (!force && lastReport_ && now - *lastReport_ < reportInterval) {
        if (!reportScheduled_) {
            reportScheduled_ = true;
            scheduler.after(*lastReport_ + reportInterval - now, [weak = weak_from_this()] {
                const auto buffer = weak.lock();
                if (!buffer) return;
                {
                    std::scoped_lock guard(buffer->lock_);
                    buffer->reportScheduled_ = false;
                }
                // Not forced: a chunk that came in just before may have reported already.
                buffer->reportIfDue(false);
            }, queue_);
        }
        return std::nullopt;
    }
    lastReport_ = now;
    unreported_ = false;
    return std::pair{stdout_.text(), stderr_.text()};
}

}  // namespace sonatra
