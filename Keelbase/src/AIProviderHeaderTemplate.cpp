#include <keelbase/AIProviderHeaderTemplate.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AIProviderHeaderTemplate& h) {
    json = base::Json::object();
    base::encodeKey(json, "id", h.id);
    base::encodeKey(json, "name", h.name);
    base::encodeKey(json, "value", h.value);
    base::encodeKey(json, "isSecret", h.isSecret);
}

void from_json(const base::Json& json, AIProviderHeaderTemplate& h) {
    h.id = base::decodeKey<std::string>(json, "id");
    h.name = base::decodeKey<std::string>(json, "name");
    h.value = base::decodeKey<std::string>(json, "value");
    h.isSecret = base::decodeKey<bool>(json, "isSecret");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AIProviderHeaderTemplate>::operator()(const keelbase::AIProviderHeaderTemplate& h) const noexcept {
    return (base::HashFeed() << h.id << h.name << h.value << h.isSecret).value();
}
