/*
 * Works out how a speech recognition request may state its language: not at all, as one language,
 * as several candidates, or through a multilingual mode. The capability function is the entry
 * point and chooses a path from the descriptor, the transport and the model. Backends without a
 * cloud provider are judged by their supported language list, while cloud backends go to a batch
 * or a realtime table keyed by API. Both tables share one rule for Deepgram, where the model name
 * decides. No state is kept between calls.
 */
#include <keelbase/languages/ASRLanguageCapabilityResolver.h>

#include <base/Text.h>

#include <algorithm>

namespace keelbase {

bool ASRLanguageInputCapability::supportsMultipleSelection() const {
    return std::holds_alternative<MultilingualMode>(value) || std::holds_alternative<CandidateHints>(value) ||
           std::holds_alternative<CandidateDetection>(value);
}

// An empty result does not mean a limit of one: MultilingualMode counts as multiple selection in
// the method above, yet has no maximum to report here.
std::optional<int> ASRLanguageInputCapability::maximumSelectionCount() const {
    if (auto* hints = std::get_if<CandidateHints>(&value)) return hints->maxCount;
    if (auto* detection = std::get_if<CandidateDetection>(&value)) return detection->maxCount;
    return std::nullopt;
}

namespace ASRLanguageCapabilityResolver {

namespace {

using Capability = ASRLanguageInputCapability;
using Automatic = ASRAutomaticLanguageMode;

// Expects modelKey in lower case, as capability passes it, because find is case sensitive and
// "Nova-3" would miss the multilingual branch.
Capability deepgramCapability(const std::string& modelKey) {
    if (modelKey.find("nova-3") != std::string::npos) return Capability::multilingualMode("multi");
    return Capability::singleLanguage(Automatic::unavailable());
}

Capability batchCapability(CloudTranscriptionProviderAPI api, const std::string& modelKey) {
    switch (api) {
    case CloudTranscriptionProviderAPI::openAICompatible:
    case CloudTranscriptionProviderAPI::elevenLabsScribe:
    case CloudTranscriptionProviderAPI::cartesiaInk:
    case CloudTranscriptionProviderAPI::mistralTranscriptions: return Capability::singleLanguage(Automatic::omitted());
    case CloudTranscriptionProviderAPI::deepgramListen: return deepgramCapability(modelKey);
    case CloudTranscriptionProviderAPI::sonioxTranscriptions: return Capability::candidateHints();
    case CloudTranscriptionProviderAPI::assemblyAITranscript: return Capability::candidateDetection();
    case CloudTranscriptionProviderAPI::doubaoOpenSpeech:
    case CloudTranscriptionProviderAPI::stepFunSSE: return Capability::singleLanguage(Automatic::providerDefault());
    case CloudTranscriptionProviderAPI::glmTranscriptions:
    case CloudTranscriptionProviderAPI::aliyunBailian: return Capability::noLanguageInput();
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler that
    // checks switches can point out an API added later.
    return Capability::unavailable();
}

Capability realtimeCapability(const std::optional<CloudRealtimeTranscriptionAPI>& api, const std::string& modelKey) {
    if (!api) return Capability::unavailable();
    switch (*api) {
    case CloudRealtimeTranscriptionAPI::openAI: return Capability::singleLanguage(Automatic::omitted());
    case CloudRealtimeTranscriptionAPI::deepgram: return deepgramCapability(modelKey);
    case CloudRealtimeTranscriptionAPI::soniox: return Capability::candidateHints();
    case CloudRealtimeTranscriptionAPI::stepFun: return Capability::singleLanguage(Automatic::providerDefault());
    case CloudRealtimeTranscriptionAPI::aliyunBailian:
        // The model decides here, since this one API serves models that take candidate hints and
        // models that take a single language.
        if (modelKey.find("paraformer") != std::string::npos || modelKey.find("fun-asr") != std::string::npos)
            return Capability::candidateHints();
        return Capability::singleLanguage(Automatic::providerDefault());
    case CloudRealtimeTranscriptionAPI::elevenLabs:
    case CloudRealtimeTranscriptionAPI::mistral:
    case CloudRealtimeTranscriptionAPI::assemblyAI:
    case CloudRealtimeTranscriptionAPI::fireworks:
    case CloudRealtimeTranscriptionAPI::doubao: return Capability::unavailable();
    }
    return Capability::unavailable();
}

}  // namespace

ASRLanguageInputCapability capability(const TranscriptionProviderDescriptor& descriptor, ASRTranscriptionTransport transport,
                                      const std::optional<std::string>& modelID) {
    // Tested before the backend is looked at, so the refusal covers descriptors with and without a
    // cloud provider.
    if (transport == ASRTranscriptionTransport::realtime && !descriptor.supportsRealtime) return Capability::unavailable();

    const auto* cloud = descriptor.backend.cloudProvider();
    if (!cloud) {
        const auto& languages = descriptor.supportedLanguages;
        if (languages.empty()) return Capability::noLanguageInput();
        // A list of "auto", "en" leaves detection to the provider, while "en", "de" yields a
        // single language with no automatic mode.
        if (std::find(languages.begin(), languages.end(), "auto") != languages.end())
            return Capability::singleLanguage(Automatic::providerDefault());
        return Capability::singleLanguage(Automatic::unavailable());
    }

    // A missing model becomes an empty key, which fails the name tests in the tables and so gets
    // their single-language answers.
    const std::string modelKey = modelID ? base::lowercased(*modelID) : std::string();
    if (transport == ASRTranscriptionTransport::batch) return batchCapability(cloud->batchAPI, modelKey);
    return realtimeCapability(cloud->realtimeAPI, modelKey);
}

}  // namespace ASRLanguageCapabilityResolver

}  // namespace keelbase
