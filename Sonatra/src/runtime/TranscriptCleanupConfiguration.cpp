/*
 * Converts the cleanup configuration to and from JSON by handing its fields to the generic
 * encodeFields and decodeFields helpers.
 */
#include <sonatra/runtime/TranscriptCleanupConfiguration.h>

#include <base/JsonCoding.h>

namespace sonatra {

void to_json(base::Json& json, const TranscriptCleanupConfiguration& configuration) { base::encodeFields(json, configuration); }
void from_json(const base::Json& json, TranscriptCleanupConfiguration& configuration) { base::decodeFields(json, configuration); }

}  // namespace sonatra
