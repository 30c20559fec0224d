#pragma once

#include <base/RawValues.h>

namespace keelbase {

// What a prompt does with a finished transcript.
enum class TranscriptionPromptMode { transcription, rewrite, translation, automation };

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::TranscriptionPromptMode> {
    using enum keelbase::TranscriptionPromptMode;
    static constexpr base::RawCase<keelbase::TranscriptionPromptMode> cases[] = {
        {transcription, "transcription"}, {rewrite, "rewrite"}, {translation, "translation"}, {automation, "automation"}};
};
