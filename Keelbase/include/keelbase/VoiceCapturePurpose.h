/*
 * Tags a voice request with one of four purposes, held in a variant so that the prompt choice
 * exists only for the purpose that uses it. Callers build a purpose with a factory and test it
 * with is().
 */
#pragma once

#include <base/Json.h>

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
        // Part of equality: a purpose without an ID differs from one that names a prompt.
        std::optional<std::string> promptID;
        friend bool operator==(const PromptPostProcessing&, const PromptPostProcessing&) = default;
    };
    struct AIAutomation {
        friend bool operator==(const AIAutomation&, const AIAutomation&) = default;
    };

    // The first alternative is the default, so an unset purpose is a TranscriptionTest.
    std::variant<TranscriptionTest, Transcription, PromptPostProcessing, AIAutomation> value;

    static VoiceCapturePurpose transcriptionTest() { return {TranscriptionTest{}}; }
    static VoiceCapturePurpose transcription() { return {Transcription{}}; }
    static VoiceCapturePurpose promptPostProcessing(std::optional<std::string> promptID = std::nullopt) {
        return {PromptPostProcessing{std::move(promptID)}};
    }
    static VoiceCapturePurpose aiAutomation() { return {AIAutomation{}}; }

    // Checks the case only, so the prompt ID has to be read from the variant itself. A type that
    // isn't an alternative fails to compile.
    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }

    friend bool operator==(const VoiceCapturePurpose&, const VoiceCapturePurpose&) = default;
};

void to_json(base::Json& json, const VoiceCapturePurpose& purpose);
void from_json(const base::Json& json, VoiceCapturePurpose& purpose);

}  // namespace keelbase

template <>
struct std::hash<keelbase::VoiceCapturePurpose> {
    std::size_t operator()(const keelbase::VoiceCapturePurpose& purpose) const noexcept;
};
