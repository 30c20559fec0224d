#pragma once

#include <base/RawValues.h>

#include <optional>

namespace keelbase {
struct TranscriptionProviderDescriptor;
}

namespace sonatrasettings {

// The brand mark of a speech provider; the raw value names its image, "logos/<raw>.svg".
enum class TranscriptionProviderLogoKey {
    assemblyai,
    cartesia,
    chatGLM,
    cohere,
    deepgram,
    doubao,
    elevenLabs,
    fireRed,
    fireworks,
    groq,
    ibm,
    mistral,
    nvidia,
    openAI,
    qwen,
    senseNova,
    soniox,
    stepFun,
    zai,
};

// The mark a catalogue row shows, found by the first brand word in its id, name, description
// and (for a local model) repository id and reference page, with case and accents folded away.
// None when no word occurs. `chatGLM` is never chosen: the GLM models show the `zai` mark.
std::optional<TranscriptionProviderLogoKey> logoKey(const keelbase::TranscriptionProviderDescriptor& provider);

}  // namespace sonatrasettings

template <>
struct base::RawValues<sonatrasettings::TranscriptionProviderLogoKey> {
    using enum sonatrasettings::TranscriptionProviderLogoKey;
    static constexpr base::RawCase<sonatrasettings::TranscriptionProviderLogoKey> cases[] = {
        {assemblyai, "assemblyai"}, {cartesia, "cartesia"},   {chatGLM, "chatglm"},     {cohere, "cohere"},
        {deepgram, "deepgram"},     {doubao, "doubao"},       {elevenLabs, "elevenlabs"}, {fireRed, "firered"},
        {fireworks, "fireworks"},   {groq, "groq"},           {ibm, "ibm"},             {mistral, "mistral"},
        {nvidia, "nvidia"},         {openAI, "openai"},       {qwen, "qwen"},           {senseNova, "sensenova"},
        {soniox, "soniox"},         {stepFun, "stepfun"},     {zai, "zai"},
    };
};
