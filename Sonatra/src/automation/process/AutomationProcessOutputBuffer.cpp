#include <sonatra/automation/process/AutomationProcessOutputBuffer.h>

#include "Utf8StreamDecoder.h"

#include <optional>

namespace sonatra {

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
