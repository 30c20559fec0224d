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

}  // namespace keelbase

std::size_t std::hash<keelbase::TranscriptionProviderBackend>::operator()(
    const keelbase::TranscriptionProviderBackend& backend) const noexcept {
    base::HashFeed feed;
    feed << backend.value.index();
    std::visit([&feed](const auto& payload) { feed << payload; }, backend.value);
    return feed.value();
}
