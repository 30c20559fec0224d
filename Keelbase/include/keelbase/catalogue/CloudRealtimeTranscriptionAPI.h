#pragma once

#include <base/RawValues.h>

namespace keelbase {

// The streaming protocol a cloud service speaks while the user talks.
enum class CloudRealtimeTranscriptionAPI {
    openAI,
    deepgram,
    elevenLabs,
    mistral,
    soniox,
    assemblyAI,
    fireworks,
    doubao,
    stepFun,
    aliyunBailian,
};

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::CloudRealtimeTranscriptionAPI> {
    using enum keelbase::CloudRealtimeTranscriptionAPI;
    static constexpr base::RawCase<keelbase::CloudRealtimeTranscriptionAPI> cases[] = {
        {openAI, "openAI"},
        {deepgram, "deepgram"},
        {elevenLabs, "elevenLabs"},
        {mistral, "mistral"},
        {soniox, "soniox"},
        {assemblyAI, "assemblyAI"},
        {fireworks, "fireworks"},
        {doubao, "doubao"},
        {stepFun, "stepFun"},
        {aliyunBailian, "aliyunBailian"},
    };
};
