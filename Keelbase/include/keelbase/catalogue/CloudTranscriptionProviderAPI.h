#pragma once

#include <base/RawValues.h>

namespace keelbase {

// The request and reply format a cloud service speaks for recognising a finished recording.
enum class CloudTranscriptionProviderAPI {
    openAICompatible,
    deepgramListen,
    elevenLabsScribe,
    cartesiaInk,
    mistralTranscriptions,
    sonioxTranscriptions,
    assemblyAITranscript,
    doubaoOpenSpeech,
    glmTranscriptions,
    stepFunSSE,
    aliyunBailian,
};

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::CloudTranscriptionProviderAPI> {
    using enum keelbase::CloudTranscriptionProviderAPI;
    static constexpr base::RawCase<keelbase::CloudTranscriptionProviderAPI> cases[] = {
        {openAICompatible, "openAICompatible"},
        {deepgramListen, "deepgramListen"},
        {elevenLabsScribe, "elevenLabsScribe"},
        {cartesiaInk, "cartesiaInk"},
        {mistralTranscriptions, "mistralTranscriptions"},
        {sonioxTranscriptions, "sonioxTranscriptions"},
        {assemblyAITranscript, "assemblyAITranscript"},
        {doubaoOpenSpeech, "doubaoOpenSpeech"},
        {glmTranscriptions, "glmTranscriptions"},
        {stepFunSSE, "stepFunSSE"},
        {aliyunBailian, "aliyunBailian"},
    };
};
