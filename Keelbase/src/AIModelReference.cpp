#include <keelbase/AIModelReference.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AIModelReference& m) {
    json = base::Json::object();
    base::encodeKey(json, "id", m.id);
    base::encodeKey(json, "displayName", m.displayName);
    base::encodeKey(json, "providerID", m.providerID);
    base::encodeKey(json, "supportsStructuredOutput", m.supportsStructuredOutput);
    base::encodeKey(json, "contextWindowTokens", m.contextWindowTokens);
}

void from_json(const base::Json& json, AIModelReference& m) {
    m.id = base::decodeKey<std::string>(json, "id");
    m.displayName = base::decodeKey<std::string>(json, "displayName");
    m.providerID = base::decodeKey<std::string>(json, "providerID");
    m.supportsStructuredOutput = base::decodeKey<bool>(json, "supportsStructuredOutput");
    m.contextWindowTokens = base::decodeOptionalKey<std::int64_t>(json, "contextWindowTokens");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AIModelReference>::operator()(const keelbase::AIModelReference& m) const noexcept {
    return (base::HashFeed() << m.id << m.displayName << m.providerID << m.supportsStructuredOutput
                                         << m.contextWindowTokens)
        .value();
}
