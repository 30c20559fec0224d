#include <sonatra/runtime/TranscriptionPartialResult.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <sonatra/runtime/ResolvedASRLanguageRoute.h>

#include <base/JsonCoding.h>

namespace sonatra {

TranscriptionResult TranscriptionResult::applying(const ResolvedASRLanguageRoute& route) const {
    TranscriptionResult result = *this;
    if (!result.effectiveLanguage) result.effectiveLanguage = language ? language : route.effectivePostProcessingLanguage;
    const std::string summary = route.diagnosticSummary();
    if (!providerDiagnostics || providerDiagnostics->empty())
        result.providerDiagnostics = summary;
    else if (providerDiagnostics->find(summary) == std::string::npos)
        result.providerDiagnostics = *providerDiagnostics + "\n" + summary;
    return result;
}

void to_json(base::Json& json, const TranscriptionResult& result) { base::encodeFields(json, result); }
void from_json(const base::Json& json, TranscriptionResult& result) { base::decodeFields(json, result); }

void to_json(base::Json& json, const TranscriptionPartialResult& result) { base::encodeFields(json, result); }
void from_json(const base::Json& json, TranscriptionPartialResult& result) { base::decodeFields(json, result); }

}  // namespace sonatra
