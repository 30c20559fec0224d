/*
 * Converts a provider template to and from JSON with the generic field coding, adding no defaults
 * here.
 */
#include <keelbase/AIProviderDescriptor.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AIProviderDescriptor& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, AIProviderDescriptor& value) { base::decodeFields(json, value); }

}  // namespace keelbase
