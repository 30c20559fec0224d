#include <keelbase/AIProviderDescriptor.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AIProviderDescriptor& d) {
    json = base::Json::object();
    base::encodeKey(json, "id", d.id);
    base::encodeKey(json, "displayName", d.displayName);
    base::encodeKey(json, "category", d.category);
    base::encodeKey(json, "defaultBaseURL", d.defaultBaseURL);
    base::encodeKey(json, "allowsBaseURLEditing", d.allowsBaseURLEditing);
    base::encodeKey(json, "defaultModelsPath", d.defaultModelsPath);
    base::encodeKey(json, "authentication", d.authentication);
    base::encodeKey(json, "supportsModelDiscovery", d.supportsModelDiscovery);
    base::encodeKey(json, "supportsStructuredOutput", d.supportsStructuredOutput);
    base::encodeKey(json, "supportsReasoningEffort", d.supportsReasoningEffort);
    base::encodeKey(json, "supportsNestedReasoning", d.supportsNestedReasoning);
    base::encodeKey(json, "requiredHeaders", d.requiredHeaders);
}

void from_json(const base::Json& json, AIProviderDescriptor& d) {
    d.id = base::decodeKey<std::string>(json, "id");
    d.displayName = base::decodeKey<std::string>(json, "displayName");
    d.category = base::decodeKey<AIProviderCategory>(json, "category");
    d.defaultBaseURL = base::decodeOptionalKey<base::URL>(json, "defaultBaseURL");
    d.allowsBaseURLEditing = base::decodeKey<bool>(json, "allowsBaseURLEditing");
    d.defaultModelsPath = base::decodeOptionalKey<std::string>(json, "defaultModelsPath");
    d.authentication = base::decodeKey<AIProviderAuthentication>(json, "authentication");
    d.supportsModelDiscovery = base::decodeKey<bool>(json, "supportsModelDiscovery");
    d.supportsStructuredOutput = base::decodeKey<bool>(json, "supportsStructuredOutput");
    d.supportsReasoningEffort = base::decodeKey<bool>(json, "supportsReasoningEffort");
    d.supportsNestedReasoning = base::decodeKey<bool>(json, "supportsNestedReasoning");
    d.requiredHeaders = base::decodeKey<std::vector<AIProviderHeaderTemplate>>(json, "requiredHeaders");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AIProviderDescriptor>::operator()(const keelbase::AIProviderDescriptor& d) const noexcept {
    base::HashFeed h;
    h << d.id << d.displayName << d.category << d.defaultBaseURL << d.allowsBaseURLEditing << d.defaultModelsPath;
    h << d.authentication << d.supportsModelDiscovery << d.supportsStructuredOutput << d.supportsReasoningEffort;
    h << d.supportsNestedReasoning << d.requiredHeaders;
    return h.value();
}
