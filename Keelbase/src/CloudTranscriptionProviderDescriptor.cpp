#include <keelbase/CloudTranscriptionProviderDescriptor.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const TranscriptionProviderModelOption& option) {
    base::encodeKey(json, "id", option.id);
    base::encodeKey(json, "displayName", option.displayName);
}

void from_json(const base::Json& json, TranscriptionProviderModelOption& option) {
    option.id = base::decodeKey<std::string>(json, "id");
    option.displayName = base::decodeKey<std::string>(json, "displayName");
}

void to_json(base::Json& json, const CloudTranscriptionCredentialField& field) {
    base::encodeKey(json, "id", field.id);
    base::encodeKey(json, "label", field.label);
    base::encodeKey(json, "placeholder", field.placeholder);
    base::encodeKey(json, "isSecret", field.isSecret);
}

void from_json(const base::Json& json, CloudTranscriptionCredentialField& field) {
    field.id = base::decodeKey<std::string>(json, "id");
    field.label = base::decodeKey<std::string>(json, "label");
    field.placeholder = base::decodeKey<std::string>(json, "placeholder");
    field.isSecret = base::decodeKey<bool>(json, "isSecret");
}

void to_json(base::Json& json, const CloudTranscriptionProviderDescriptor& d) {
    json = base::Json::object();
    base::encodeKey(json, "baseURL", d.baseURL);
    base::encodeKey(json, "realtimeBaseURL", d.realtimeBaseURL);
    base::encodeKey(json, "defaultBatchModel", d.defaultBatchModel);
    base::encodeKey(json, "defaultRealtimeModel", d.defaultRealtimeModel);
    base::encodeKey(json, "apiKeyURL", d.apiKeyURL);
    base::encodeKey(json, "consoleURL", d.consoleURL);
    base::encodeKey(json, "batchAPI", d.batchAPI);
    base::encodeKey(json, "realtimeAPI", d.realtimeAPI);
    base::encodeKey(json, "batchModelOptions", d.batchModelOptions);
    base::encodeKey(json, "realtimeModelOptions", d.realtimeModelOptions);
    base::encodeKey(json, "credentialFields", d.credentialFields);
}

void from_json(const base::Json& json, CloudTranscriptionProviderDescriptor& d) {
    d.baseURL = base::decodeOptionalKey<base::URL>(json, "baseURL");
    d.realtimeBaseURL = base::decodeOptionalKey<base::URL>(json, "realtimeBaseURL");
    d.defaultBatchModel = base::decodeKey<std::string>(json, "defaultBatchModel");
    d.defaultRealtimeModel = base::decodeOptionalKey<std::string>(json, "defaultRealtimeModel");
    d.apiKeyURL = base::decodeOptionalKey<base::URL>(json, "apiKeyURL");
    d.consoleURL = base::decodeOptionalKey<base::URL>(json, "consoleURL");
    d.batchAPI = base::decodeKey<CloudTranscriptionProviderAPI>(json, "batchAPI");
    d.realtimeAPI = base::decodeOptionalKey<CloudRealtimeTranscriptionAPI>(json, "realtimeAPI");
    d.batchModelOptions = base::decodeKey<std::vector<TranscriptionProviderModelOption>>(json, "batchModelOptions");
    d.realtimeModelOptions = base::decodeKey<std::vector<TranscriptionProviderModelOption>>(json, "realtimeModelOptions");
    d.credentialFields = base::decodeKey<std::vector<CloudTranscriptionCredentialField>>(json, "credentialFields");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::TranscriptionProviderModelOption>::operator()(
    const keelbase::TranscriptionProviderModelOption& option) const noexcept {
    return (base::HashFeed() << option.id << option.displayName).value();
}

std::size_t std::hash<keelbase::CloudTranscriptionCredentialField>::operator()(
    const keelbase::CloudTranscriptionCredentialField& field) const noexcept {
    return (base::HashFeed() << field.id << field.label << field.placeholder << field.isSecret).value();
}

std::size_t std::hash<keelbase::CloudTranscriptionProviderDescriptor>::operator()(
    const keelbase::CloudTranscriptionProviderDescriptor& d) const noexcept {
    base::HashFeed feed;
    feed << d.baseURL << d.realtimeBaseURL << d.defaultBatchModel << d.defaultRealtimeModel << d.apiKeyURL << d.consoleURL
         << d.batchAPI << d.realtimeAPI << d.batchModelOptions << d.realtimeModelOptions << d.credentialFields;
    return feed.value();
}
