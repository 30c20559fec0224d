/*
 * Names the kinds of voice operation and maps each to a fixed string.
 */
#pragma once

#include <base/RawValues.h>

#include <string>

namespace keelbase {

// Which kind of voice operation produced a history entry.
enum class VoiceOperationHistoryKind { rawRecognition, polishedRecognition, aiAutomation };

// A free function because an enum cannot have methods; the argument type selects the overload.
std::string id(VoiceOperationHistoryKind kind);
std::string displayName(VoiceOperationHistoryKind kind);

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::VoiceOperationHistoryKind> {
    using enum keelbase::VoiceOperationHistoryKind;
    // A new enumerator needs a row here too.
    static constexpr base::RawCase<keelbase::VoiceOperationHistoryKind> cases[] = {
        {rawRecognition, "rawRecognition"}, {polishedRecognition, "polishedRecognition"}, {aiAutomation, "aiAutomation"}};
};
