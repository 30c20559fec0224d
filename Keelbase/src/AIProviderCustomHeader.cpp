/*
 * Converts a custom header to and from JSON with the generic field coding, adding no rules here.
 */
#include <keelbase/AIProviderCustomHeader.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AIProviderCustomHeader& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, AIProviderCustomHeader& value) { base::decodeFields(json, value); }

}  // namespace keelbase
