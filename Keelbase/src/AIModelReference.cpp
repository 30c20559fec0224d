/*
 * Converts a model reference to and from JSON through the generic field coding, naming no keys
 * here.
 */
#include <keelbase/AIModelReference.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AIModelReference& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, AIModelReference& value) { base::decodeFields(json, value); }

}  // namespace keelbase
