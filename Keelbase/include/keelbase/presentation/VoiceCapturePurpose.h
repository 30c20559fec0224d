/*
 * Models the purpose as a closed set of alternatives in one variant, of which PromptPostProcessing
 * alone carries data. Callers can build a value through the static functions and ask with is()
 * which alternative it holds; the base specializations give the alternatives and the one payload
 * their text names. The Recording, Transcribing and Processing stages of VoiceCaptureStage store
 * this value.
 */
#pragma once

#include <base/Fields.h>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace keelbase {

// What a voice request is for.
struct VoiceCapturePurpose {
    struct TranscriptionTest {
        friend bool operator==(const TranscriptionTest&, const TranscriptionTest&) = default;
    };
    struct Transcription {
        friend bool operator==(const Transcription&, const Transcription&) = default;
    };
    struct PromptPostProcessing {
        // nullopt names no particular prompt and is unequal to an empty string.
        std::optional<std::string> promptID;
        friend bool operator==(const PromptPostProcessing&, const PromptPostProcessing&) = default;
    };
    struct AIAutomation {
        friend bool operator==(const AIAutomation&, const AIAutomation&) = default;
    };

    // A default-constructed purpose holds TranscriptionTest, the first alternative, so reordering
    // changes the default.
    std::variant<TranscriptionTest, Transcription, PromptPostProcessing, AIAutomation> value;

    static VoiceCapturePurpose transcriptionTest() { return {TranscriptionTest{}}; }
    static VoiceCapturePurpose transcription() { return {Transcription{}}; }
    static VoiceCapturePurpose promptPostProcessing(std::optional<std::string> promptID = std::nullopt) {
        return {PromptPostProcessing{std::move(promptID)}};
    }
    static VoiceCapturePurpose aiAutomation() { return {AIAutomation{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }

    friend bool operator==(const VoiceCapturePurpose&, const VoiceCapturePurpose&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::VoiceCapturePurpose> {
    // Names match the alternatives by position alone: index 2 is PromptPostProcessing in the
    // variant and "promptPostProcessing" here. Change both lists together.
    static constexpr std::string_view names[] = {"transcriptionTest", "transcription", "promptPostProcessing", "aiAutomation"};
};

template <>
struct base::Fields<keelbase::VoiceCapturePurpose::PromptPostProcessing> {
    using R = keelbase::VoiceCapturePurpose::PromptPostProcessing;
    static constexpr std::tuple list{Field{"promptID", &R::promptID}};
};
