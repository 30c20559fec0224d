/*
 * Pairs a failure case with its message. The factories set both together, and the declared JSON
 * functions convert the status to and from an object keyed by the case.
 */
#pragma once

#include <base/Fields.h>
#include <base/Json.h>
#include <base/RawValues.h>

#include <cstddef>
#include <string>

namespace keelbase {

// Why a voice operation did not succeed. JSON: {"<case>": {"message": "..."}}.
struct VoiceOperationHistoryFailureStatus {
    enum class Case { asrFailure, llmFailure, noSpeechDetected };

    // There is no "no failure" case: a default-constructed status reads as asrFailure with an
    // empty message.
    Case kind = Case::asrFailure;
    std::string message;

    static VoiceOperationHistoryFailureStatus asrFailure(std::string message) { return {Case::asrFailure, std::move(message)}; }
    static VoiceOperationHistoryFailureStatus llmFailure(std::string message) { return {Case::llmFailure, std::move(message)}; }
    // Shares its name with an enumerator without a clash, because Case is scoped:
    // Case::noSpeechDetected is the bare case, this builds a whole status.
    static VoiceOperationHistoryFailureStatus noSpeechDetected(std::string message) {
        return {Case::noSpeechDetected, std::move(message)};
    }

    friend bool operator==(const VoiceOperationHistoryFailureStatus&, const VoiceOperationHistoryFailureStatus&) = default;
};

void to_json(base::Json& json, const VoiceOperationHistoryFailureStatus& status);
void from_json(const base::Json& json, VoiceOperationHistoryFailureStatus& status);

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::VoiceOperationHistoryFailureStatus::Case> {
    using enum keelbase::VoiceOperationHistoryFailureStatus::Case;
    static constexpr base::RawCase<keelbase::VoiceOperationHistoryFailureStatus::Case> cases[] = {
        {asrFailure, "asrFailure"}, {llmFailure, "llmFailure"}, {noSpeechDetected, "noSpeechDetected"}};
};

template <>
struct base::Fields<keelbase::VoiceOperationHistoryFailureStatus> {
    using R = keelbase::VoiceOperationHistoryFailureStatus;
    // This flat kind and message pair differs from the nested JSON form described above.
    static constexpr std::tuple list{Field{"kind", &R::kind}, Field{"message", &R::message}};
};
