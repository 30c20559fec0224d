#include <keelbase/CloudTranscriptionProviderDescriptor.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const TranscriptionProviderModelOption& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, TranscriptionProviderModelOption& value) { base::decodeFields(json, value); }

void to_json(base::Json& json, const CloudTranscriptionCredentialField& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, CloudTranscriptionCredentialField& value) { base::decodeFields(json, value); }

void to_json(base::Json& json, const CloudTranscriptionProviderDescriptor& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, CloudTranscriptionProviderDescriptor& value) { base::decodeFields(json, value); }

}  // namespace keelbase
