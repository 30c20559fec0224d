#include <keelbase/PromptPostProcessResult.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const PromptPostProcessResult& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, PromptPostProcessResult& value) { base::decodeFields(json, value); }

}  // namespace keelbase
