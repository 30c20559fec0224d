/*
 * Builds errors through two named factories, each tying one kind to one fixed message, so the kind
 * alone serves for comparing and hashing.
 */
#pragma once

#include <base/Error.h>

#include <functional>

namespace sonatra {

// The failures of the system speech recogniser engine; the message is the text shown to the user.
class AppleSpeechTranscriptionError : public base::Error {
public:
    // The order matters: the position becomes the number handed to base::Error, 0 for
    // emptyTranscript and 1 for unavailable.
    enum class Kind { emptyTranscript, unavailable };

    static AppleSpeechTranscriptionError emptyTranscript() { return {Kind::emptyTranscript, "System speech recognition completed without transcript text."}; }
    static AppleSpeechTranscriptionError unavailable() { return {Kind::unavailable, "System speech recognition is unavailable for the selected language."}; }

    Kind kind() const noexcept { return kind_; }
    friend bool operator==(const AppleSpeechTranscriptionError& a, const AppleSpeechTranscriptionError& b) { return a.kind_ == b.kind_; }

private:
    // Not explicit, because the factories return braced lists, which would not compile otherwise.
    AppleSpeechTranscriptionError(Kind kind, const std::string& message)
        : base::Error("AppleSpeechTranscriptionError", static_cast<int>(kind), message), kind_(kind) {}
    Kind kind_;
};

}  // namespace sonatra

template <>
struct std::hash<sonatra::AppleSpeechTranscriptionError> {
    // Must draw on nothing that operator== ignores, so that equal errors hash alike.
    std::size_t operator()(const sonatra::AppleSpeechTranscriptionError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.kind()));
    }
};
