/*
 * Converts a header template to and from JSON with the generic field coding, adding no checks
 * here.
 */
#include <keelbase/AIProviderHeaderTemplate.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AIProviderHeaderTemplate& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, AIProviderHeaderTemplate& value) { base::decodeFields(json, value); }

}  // namespace keelbase
