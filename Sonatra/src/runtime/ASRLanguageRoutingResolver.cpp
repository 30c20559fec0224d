#include <sonatra/runtime/ASRLanguageRoutingResolver.h>

#include "Joined.h"

#include <keelbase/languages/ASRLanguageCapabilityResolver.h>

#include <base/Text.h>

#include <algorithm>
#include <set>

namespace sonatra::ASRLanguageRoutingResolver {
namespace {

using keelbase::ASRAutomaticLanguageMode;
using keelbase::ASRLanguageInputCapability;
using Strategy = ASRLanguageRoutingStrategy;

std::set<std::string> supportedSet(const std::vector<std::string>& supportedLanguages) {
    std::set<std::string> codes;
    for (const auto& code : supportedLanguages)
        if (code != "auto") codes.insert(base::lowercased(code));
    return codes;
}

// Cloud services name the Chinese scripts their own way; on-device models take the codes as they are.
std::string normalize(const std::string& code, const keelbase::TranscriptionProviderDescriptor& provider) {
    if (!provider.backend.cloudProvider()) return code;
    if (code == "zh-Hans" || code == "zh-Hant") return provider.id == "elevenlabs" ? "zho" : "zh";
    if (code == "yue-Hant" || code == "yue-Hans") return "yue";
    return code;
}

// The row of the decision table for the capability and the limited selection.
struct Decision {
    Strategy strategy;
    std::optional<std::string> providerLanguage;
    std::vector<std::string> hints;
    std::vector<std::string> expected;
    std::optional<std::string> postProcessingLanguage;
    std::optional<std::string> note;
};

Decision decide(const ASRLanguageInputCapability& capability, const std::vector<std::string>& limited,
                const std::vector<std::string>& converted, const keelbase::TranscriptionProviderDescriptor& provider) {
    const std::size_t count = limited.size();
    const std::optional<std::string> primary = count ? std::optional(limited.front()) : std::nullopt;
    const std::optional<std::string> first = count ? std::optional(converted.front()) : std::nullopt;
    const auto primaryWhenOne = count == 1 ? primary : std::nullopt;
    const auto& value = capability.value;

    if (const auto* single = std::get_if<ASRLanguageInputCapability::SingleLanguage>(&value)) {
        if (count == 1) return {Strategy::explicitSingle, first, {}, {}, primary};
        if (count > 1)
            return {Strategy::unavailableFallback, first, {}, {}, primary, "The provider accepts one language; using the primary selection."};
        const auto& automatic = single->automatic.value;
        if (const auto* sentinel = std::get_if<ASRAutomaticLanguageMode::Sentinel>(&automatic)) return {Strategy::automatic, sentinel->value};
        if (!std::holds_alternative<ASRAutomaticLanguageMode::Unavailable>(automatic)) return {Strategy::automatic};
        auto fallback = std::ranges::find_if(provider.supportedLanguages, [](const std::string& code) { return code != "auto"; });
        if (fallback == provider.supportedLanguages.end())
            return {Strategy::unavailableFallback, {}, {}, {}, {},
                    "Automatic language selection is unsupported and no fallback language is available."};
        return {Strategy::unavailableFallback, normalize(*fallback, provider), {}, {}, *fallback,
                "Automatic language selection is unsupported; using " + *fallback + "."};
    }
    if (const auto* multilingual = std::get_if<ASRLanguageInputCapability::MultilingualMode>(&value)) {
        if (count == 1) return {Strategy::explicitSingle, first, {}, {}, primary};
        if (count == 0)
            return {Strategy::multilingualMode, multilingual->providerValue, {}, {}, {},
                    "Automatic selection uses the provider's broad multilingual mode."};
        return {Strategy::multilingualMode, multilingual->providerValue, {}, {}, {},
                "The provider's multilingual mode is broad; the selected subset is not enforced server-side."};
    }
    if (std::holds_alternative<ASRLanguageInputCapability::CandidateHints>(value)) {
        if (count == 0) return {Strategy::automatic};
        return {Strategy::candidateHints, {}, converted, {}, primaryWhenOne};
    }
    if (std::holds_alternative<ASRLanguageInputCapability::CandidateDetection>(value)) {
        if (count == 0) return {Strategy::automatic};
        return {Strategy::candidateDetection, {}, {}, converted, primaryWhenOne};
    }
    if (std::holds_alternative<ASRLanguageInputCapability::Unavailable>(value))
        return {Strategy::unavailableFallback, first, {}, {}, primary, "The selected transport has no constructible language-aware adapter."};
    return {Strategy::noLanguageInput};
}

}  // namespace

ResolvedASRLanguageRoute route(const ASRLanguageInputCapability& capability, const keelbase::ASRLanguageSelection& selection,
                               const keelbase::TranscriptionProviderDescriptor& provider, keelbase::ASRTranscriptionTransport transport,
                               const std::optional<std::string>& modelID) {
    const std::set<std::string> supported = supportedSet(provider.supportedLanguages);
    const std::vector<std::string>& selected = selection.orderedLanguageCodes();
    const std::vector<std::string> limited =
        supported.empty() ? selected : selection.limited(provider.supportedLanguages).orderedLanguageCodes();

    std::vector<std::string> notes;
    if (limited != selected) {
        std::vector<std::string> dropped;
        for (const auto& code : selected)
            if (!supported.contains(base::lowercased(code))) dropped.push_back(code);
        if (!dropped.empty()) notes.push_back("Ignored unsupported language codes: " + detail::joined(dropped, ", "));
    }
    std::vector<std::string> converted;
    for (const auto& code : limited) converted.push_back(normalize(code, provider));

    Decision decision = decide(capability, limited, converted, provider);
    if (decision.note) notes.push_back(std::move(*decision.note));
    return {provider.id,
            modelID,
            transport,
            decision.strategy,
            limited,
            std::move(decision.providerLanguage),
            std::move(decision.hints),
            std::move(decision.expected),
            std::move(decision.postProcessingLanguage),
            std::move(notes)};
}

ResolvedASRLanguageRoute resolve(const keelbase::ASRLanguageSelection& selection, const keelbase::TranscriptionProviderDescriptor& provider,
                                 keelbase::ASRTranscriptionTransport transport, const std::optional<std::string>& modelID) {
    return route(keelbase::ASRLanguageCapabilityResolver::capability(provider, transport, modelID), selection, provider, transport, modelID);
}

}  // namespace sonatra::ASRLanguageRoutingResolver
