#include <sonatra/llm/ChatCompletionResult.h>

#include <base/JsonCoding.h>

namespace sonatra {

void to_json(base::Json& json, const ChatCompletionResult& result) { base::encodeFields(json, result); }
void from_json(const base::Json& json, ChatCompletionResult& result) { base::decodeFields(json, result); }

}  // namespace sonatra
