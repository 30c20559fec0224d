#include "ConfigJSON.h"

#include <base/JsonCoding.h>

namespace hanzary {

void from_json(const base::Json& json, DictDefinition& definition) {
    definition.type = base::decodeKey<std::string>(json, "type");
    definition.file = base::decodeOptionalKey<std::string>(json, "file");
    definition.dicts = base::decodeOptionalKey<std::vector<DictDefinition>>(json, "dicts");
}

void from_json(const base::Json& json, ChainStep& step) { step.dict = base::decodeKey<DictDefinition>(json, "dict"); }

void from_json(const base::Json& json, ConfigJSON& config) {
    config.name = base::decodeKey<std::string>(json, "name");
    config.conversionChain = base::decodeKey<std::vector<ChainStep>>(json, "conversion_chain");
}

ConfigJSON parseConfig(std::string_view text) { return base::decode<ConfigJSON>(base::parseJson(text)); }

std::optional<std::string> dictionaryResourceName(const DictDefinition& definition) {
    if ((definition.type != "ocd2" && definition.type != "txt") || !definition.file) return std::nullopt;
    static constexpr std::string_view suffix = ".ocd2";
    std::string name = *definition.file;
    for (std::size_t found = name.find(suffix); found != std::string::npos; found = name.find(suffix, found))
        name.erase(found, suffix.size());
    return name;
}

}  // namespace hanzary
