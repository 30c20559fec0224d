#include <keelbase/AutomationScriptProposal.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AutomationScriptProposal& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, AutomationScriptProposal& value) { base::decodeFields(json, value); }

}  // namespace keelbase
