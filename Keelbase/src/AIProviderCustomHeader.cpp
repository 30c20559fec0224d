#include <keelbase/AIProviderCustomHeader.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AIProviderCustomHeader& h) {
    json = base::Json::object();
    base::encodeKey(json, "id", h.id);
    base::encodeKey(json, "name", h.name);
    base::encodeKey(json, "valueKeychainReference", h.valueKeychainReference);
    base::encodeKey(json, "nonSecretValue", h.nonSecretValue);
    base::encodeKey(json, "isSecret", h.isSecret);
}

void from_json(const base::Json& json, AIProviderCustomHeader& h) {
    h.id = base::decodeKey<std::string>(json, "id");
    h.name = base::decodeKey<std::string>(json, "name");
    h.valueKeychainReference = base::decodeOptionalKey<std::string>(json, "valueKeychainReference");
    h.nonSecretValue = base::decodeOptionalKey<std::string>(json, "nonSecretValue");
    h.isSecret = base::decodeKey<bool>(json, "isSecret");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AIProviderCustomHeader>::operator()(const keelbase::AIProviderCustomHeader& h) const noexcept {
    return (base::HashFeed() << h.id << h.name << h.valueKeychainReference << h.nonSecretValue << h.isSecret).value();
}
