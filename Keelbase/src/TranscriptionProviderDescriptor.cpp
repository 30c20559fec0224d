#include <keelbase/TranscriptionModelProvider.h>
#include <keelbase/TranscriptionProviderDescriptor.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const TranscriptionProviderBackend& backend) {
    base::Json payload = base::Json::object();
    if (auto* model = backend.localModel()) {
        payload["_0"] = base::encode(*model);
        json = base::encodeCase("local", std::move(payload));
    } else {
        payload["_0"] = base::encode(*backend.cloudProvider());
        json = base::encodeCase("cloud", std::move(payload));
    }
}

void from_json(const base::Json& json, TranscriptionProviderBackend& backend) {
    auto decoded = base::decodeCase(json, {"local", "cloud"});
    const char* name = decoded.index == 0 ? "local" : "cloud";
    try {
        if (decoded.index == 0)
            backend = TranscriptionProviderBackend::local(base::decodeKey<LocalTranscriptionModelDescriptor>(decoded.payload, "_0"));
        else
            backend = TranscriptionProviderBackend::cloud(base::decodeKey<CloudTranscriptionProviderDescriptor>(decoded.payload, "_0"));
    } catch (const base::DecodingError& error) {
        throw error.prefixed(name);
    }
}

void to_json(base::Json& json, const TranscriptionProviderDescriptor& d) {
    json = base::Json::object();
    base::encodeKey(json, "id", d.id);
    base::encodeKey(json, "name", d.name);
    base::encodeKey(json, "description", d.description);
    base::encodeKey(json, "supportedLanguages", d.supportedLanguages);
    base::encodeKey(json, "supportsTranslation", d.supportsTranslation);
    base::encodeKey(json, "supportsRealtime", d.supportsRealtime);
    base::encodeKey(json, "isRecommended", d.isRecommended);
    base::encodeKey(json, "backend", d.backend);
    base::encodeKey(json, "availableOptions", d.availableOptions);
    base::encodeKey(json, "supportsDictionaryTerms", d.supportsDictionaryTerms);
    base::encodeKey(json, "supportsDictionaryContext", d.supportsDictionaryContext);
}

void from_json(const base::Json& json, TranscriptionProviderDescriptor& d) {
    d.id = base::decodeKey<std::string>(json, "id");
    d.name = base::decodeKey<std::string>(json, "name");
    d.description = base::decodeKey<std::string>(json, "description");
    d.supportedLanguages = base::decodeKey<std::vector<std::string>>(json, "supportedLanguages");
    d.supportsTranslation = base::decodeKey<bool>(json, "supportsTranslation");
    d.supportsRealtime = base::decodeKey<bool>(json, "supportsRealtime");
    d.isRecommended = base::decodeKey<bool>(json, "isRecommended");
    d.backend = base::decodeKey<TranscriptionProviderBackend>(json, "backend");
    d.availableOptions = base::decodeKey<std::vector<TranscriptionProviderOption>>(json, "availableOptions");
    d.supportsDictionaryTerms = base::decodeKey<bool>(json, "supportsDictionaryTerms");
    d.supportsDictionaryContext = base::decodeKey<bool>(json, "supportsDictionaryContext");
}

void to_json(base::Json& json, const TranscriptionModelProvider& provider) {
    base::encodeKey(json, "id", provider.id);
    base::encodeKey(json, "displayName", provider.displayName);
    base::encodeKey(json, "kind", provider.kind);
}

void from_json(const base::Json& json, TranscriptionModelProvider& provider) {
    provider.id = base::decodeKey<std::string>(json, "id");
    provider.displayName = base::decodeKey<std::string>(json, "displayName");
    provider.kind = base::decodeKey<TranscriptionModelKind>(json, "kind");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::TranscriptionProviderBackend>::operator()(
    const keelbase::TranscriptionProviderBackend& backend) const noexcept {
    base::HashFeed feed;
    feed << backend.value.index();
    std::visit([&feed](const auto& payload) { feed << payload; }, backend.value);
    return feed.value();
}

std::size_t std::hash<keelbase::TranscriptionProviderDescriptor>::operator()(
    const keelbase::TranscriptionProviderDescriptor& d) const noexcept {
    base::HashFeed feed;
    feed << d.id << d.name << d.description << d.supportedLanguages << d.supportsTranslation << d.supportsRealtime
         << d.isRecommended << d.backend << d.availableOptions << d.supportsDictionaryTerms << d.supportsDictionaryContext;
    return feed.value();
}

std::size_t std::hash<keelbase::TranscriptionModelProvider>::operator()(
    const keelbase::TranscriptionModelProvider& provider) const noexcept {
    return (base::HashFeed() << provider.id << provider.displayName << provider.kind).value();
}
