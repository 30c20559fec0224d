#include <keelbase/AutomationScriptProposal.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AutomationScriptProposal& p) {
    json = base::Json::object();
    base::encodeKey(json, "title", p.title);
    base::encodeKey(json, "command", p.command);
    base::encodeKey(json, "script", p.script);
}

void from_json(const base::Json& json, AutomationScriptProposal& p) {
    p.title = base::decodeKey<std::string>(json, "title");
    p.command = base::decodeKey<std::string>(json, "command");
    p.script = base::decodeOptionalKey<std::string>(json, "script");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AutomationScriptProposal>::operator()(const keelbase::AutomationScriptProposal& p) const noexcept {
    return (base::HashFeed() << p.title << p.command << p.script).value();
}
