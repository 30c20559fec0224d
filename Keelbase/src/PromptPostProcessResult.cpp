#include <keelbase/PromptPostProcessResult.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const PromptPostProcessResult& r) {
    json = base::Json::object();
    base::encodeKey(json, "text", r.text);
    base::encodeKey(json, "providerID", r.providerID);
    base::encodeKey(json, "modelID", r.modelID);
    base::encodeKey(json, "promptID", r.promptID);
    base::encodeKey(json, "elapsedMilliseconds", r.elapsedMilliseconds);
    base::encodeKey(json, "inputTokens", r.inputTokens);
    base::encodeKey(json, "outputTokens", r.outputTokens);
    base::encodeKey(json, "tokensPerSecond", r.tokensPerSecond);
    base::encodeKey(json, "rawRequestDebug", r.rawRequestDebug);
    base::encodeKey(json, "rawResponseDebug", r.rawResponseDebug);
}

void from_json(const base::Json& json, PromptPostProcessResult& r) {
    r.text = base::decodeKey<std::string>(json, "text");
    r.providerID = base::decodeKey<std::string>(json, "providerID");
    r.modelID = base::decodeKey<std::string>(json, "modelID");
    r.promptID = base::decodeKey<std::string>(json, "promptID");
    r.elapsedMilliseconds = base::decodeKey<std::int64_t>(json, "elapsedMilliseconds");
    r.inputTokens = base::decodeOptionalKey<std::int64_t>(json, "inputTokens");
    r.outputTokens = base::decodeOptionalKey<std::int64_t>(json, "outputTokens");
    r.tokensPerSecond = base::decodeOptionalKey<double>(json, "tokensPerSecond");
    r.rawRequestDebug = base::decodeOptionalKey<std::string>(json, "rawRequestDebug");
    r.rawResponseDebug = base::decodeOptionalKey<std::string>(json, "rawResponseDebug");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::PromptPostProcessResult>::operator()(const keelbase::PromptPostProcessResult& r) const noexcept {
    base::HashFeed h;
    h << r.text << r.providerID << r.modelID << r.promptID << r.elapsedMilliseconds << r.inputTokens << r.outputTokens;
    h << r.tokensPerSecond << r.rawRequestDebug << r.rawResponseDebug;
    return h.value();
}
