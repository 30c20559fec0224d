/*
 * Enumerates the engines for on-device models and gives each a string through the table below.
 * Enumerators and strings are written out separately, so renaming an enumerator can leave its
 * string unchanged.
 */
#pragma once

#include <base/RawValues.h>

namespace keelbase {

// The engine that runs an on-device model.
enum class LocalTranscriptionEngineType {
    // First in the list and therefore value 0, which is what value-initialisation yields; no
    // enumerator here stands for an unset engine.
    coreWhisper,
    whisperCpp,
    senseVoice,
    moonshine,
    placeholder,
    parakeet,
    gigaAM,
    canary,
    cohere,
    qwen3ASR,
    voxtral,
    glmASR,
    granite,
    fireRed,
    appleSpeech,
    cantorelQwen3,
    cantorelWhisper,
    // Distinct from parakeet above and from the streaming entry below; code that handles one does
    // not cover the others.
    cantorelParakeet,
    cantorelParakeetStreaming,
    cantorelNemotronStreaming,
    cantorelOmnilingualCoreML,
    cantorelOmnilingualMLX,
};

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::LocalTranscriptionEngineType> {
    using enum keelbase::LocalTranscriptionEngineType;
    // Nothing in the enum forces a row here, so add one with each new enumerator.
    static constexpr base::RawCase<keelbase::LocalTranscriptionEngineType> cases[] = {
        {coreWhisper, "coreWhisper"},
        {whisperCpp, "whisperCpp"},
        {senseVoice, "senseVoice"},
        {moonshine, "moonshine"},
        {placeholder, "placeholder"},
        {parakeet, "parakeet"},
        {gigaAM, "gigaAM"},
        {canary, "canary"},
        {cohere, "cohere"},
        {qwen3ASR, "qwen3ASR"},
        {voxtral, "voxtral"},
        {glmASR, "glmASR"},
        {granite, "granite"},
        {fireRed, "fireRed"},
        {appleSpeech, "appleSpeech"},
        {cantorelQwen3, "cantorelQwen3"},
        {cantorelWhisper, "cantorelWhisper"},
        {cantorelParakeet, "cantorelParakeet"},
        {cantorelParakeetStreaming, "cantorelParakeetStreaming"},
        {cantorelNemotronStreaming, "cantorelNemotronStreaming"},
        {cantorelOmnilingualCoreML, "cantorelOmnilingualCoreML"},
        {cantorelOmnilingualMLX, "cantorelOmnilingualMLX"},
    };
};
