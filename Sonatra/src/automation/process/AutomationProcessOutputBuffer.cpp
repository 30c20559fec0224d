#include <sonatra/automation/process/AutomationProcessOutputBuffer.h>

#include "Utf8StreamDecoder.h"

#include <optional>

namespace sonatra {

void AutomationProcessOutputBuffer::append(std::string_view chunk, bool toStdout) {
    if (chunk.empty()) return;
    std::optional<std::pair<std::string, std::string>> texts;
    {
        std::scoped_lock guard(lock_);
        const std::string text = decodeUtf8Chunk(toStdout ? pendingStdout_ : pendingStderr_, chunk);
        (toStdout ? stdout_ : stderr_) += text;
        if (!text.empty()) texts.emplace(stdout_, stderr_);
    }
    report(texts);
}

void AutomationProcessOutputBuffer::finish() {
    std::optional<std::pair<std::string, std::string>> texts;
    {
        std::scoped_lock guard(lock_);
        bool changed = false;
        for (auto [pending, text] : {std::pair{&pendingStdout_, &stdout_}, std::pair{&pendingStderr_, &stderr_}}) {
            const std::string rest = finishUtf8(*pending);
            *text += rest;
            changed = changed || !rest.empty();
        }
        if (changed) texts.emplace(stdout_, stderr_);
    }
    report(texts);
}

std::pair<std::string, std::string> AutomationProcessOutputBuffer::snapshot() const {
    std::scoped_lock guard(lock_);
    return {stdout_, stderr_};
}

void AutomationProcessOutputBuffer::report(const std::optional<std::pair<std::string, std::string>>& texts) {
    if (texts && progress_) progress_(texts->first, texts->second);
}

}  // namespace sonatra
