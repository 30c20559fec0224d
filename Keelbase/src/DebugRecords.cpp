#include <keelbase/AIProviderDebugHTTPExchange.h>
#include <keelbase/AIProviderModelDiscoveryDebugResult.h>
#include <keelbase/SonatraDebugInfo.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const SonatraDebugInfo& d) {
    json = base::Json::object();
    base::encodeKey(json, "promptModelID", d.promptModelID);
    base::encodeKey(json, "asrModelID", d.asrModelID);
    base::encodeKey(json, "asrDurationMs", d.asrDurationMs);
    base::encodeKey(json, "cleaningDurationMs", d.cleaningDurationMs);
    base::encodeKey(json, "autocorrectDurationMs", d.autocorrectDurationMs);
    base::encodeKey(json, "promptDurationMs", d.promptDurationMs);
    base::encodeKey(json, "promptRequest", d.promptRequest);
    base::encodeKey(json, "promptResponse", d.promptResponse);
    base::encodeKey(json, "asrLanguageDiagnostics", d.asrLanguageDiagnostics);
    base::encodeKey(json, "hasAudio", d.hasAudio);
    base::encodeKey(json, "lastError", d.lastError);
    base::encodeKey(json, "voiceFocusDurationMs", d.voiceFocusDurationMs);
    base::encodeKey(json, "vadGatingDurationMs", d.vadGatingDurationMs);
}

void from_json(const base::Json& json, SonatraDebugInfo& d) {
    using base::decodeOptionalKey;
    d.promptModelID = decodeOptionalKey<std::string>(json, "promptModelID");
    d.asrModelID = decodeOptionalKey<std::string>(json, "asrModelID");
    d.asrDurationMs = decodeOptionalKey<std::int64_t>(json, "asrDurationMs");
    d.cleaningDurationMs = decodeOptionalKey<std::int64_t>(json, "cleaningDurationMs");
    d.autocorrectDurationMs = decodeOptionalKey<std::int64_t>(json, "autocorrectDurationMs");
    d.promptDurationMs = decodeOptionalKey<std::int64_t>(json, "promptDurationMs");
    d.promptRequest = decodeOptionalKey<std::string>(json, "promptRequest");
    d.promptResponse = decodeOptionalKey<std::string>(json, "promptResponse");
    d.asrLanguageDiagnostics = decodeOptionalKey<std::string>(json, "asrLanguageDiagnostics");
    d.hasAudio = base::decodeKey<bool>(json, "hasAudio");
    d.lastError = decodeOptionalKey<std::string>(json, "lastError");
    d.voiceFocusDurationMs = decodeOptionalKey<std::int64_t>(json, "voiceFocusDurationMs");
    d.vadGatingDurationMs = decodeOptionalKey<std::int64_t>(json, "vadGatingDurationMs");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::SonatraDebugInfo>::operator()(const keelbase::SonatraDebugInfo& d) const noexcept {
    base::HashFeed h;
    h << d.promptModelID << d.asrModelID << d.asrDurationMs << d.cleaningDurationMs << d.autocorrectDurationMs << d.promptDurationMs;
    h << d.promptRequest << d.promptResponse << d.asrLanguageDiagnostics << d.hasAudio << d.lastError << d.voiceFocusDurationMs;
    h << d.vadGatingDurationMs;
    return h.value();
}
