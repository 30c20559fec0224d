#include "ConverterLoading.h"

#include "DictionaryText.h"
#include "OpenCCError.h"
#include "ResourceFile.h"

#include <string>
#include <system_error>

namespace hanzary {

namespace fs = std::filesystem;

std::optional<fs::path> findResource(const fs::path& root, std::string_view name, std::string_view ext,
                                     std::string_view type) {
    // Without a root nothing is found, rather than files of the working folder.
    if (root.empty()) return std::nullopt;
    const std::string file = std::string(name) + "." + std::string(ext);
    for (const fs::path& candidate : {root / file, root / type / file, root / "Resources" / type / file}) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::vector<Dictionary> loadDicts(const fs::path& root, const DictDefinition& definition) {
    std::vector<Dictionary> dictionaries;
    if (definition.type == "group") {
        for (const auto& member : definition.dicts.value_or(std::vector<DictDefinition>{}))
            for (auto& dictionary : loadDicts(root, member)) dictionaries.push_back(std::move(dictionary));
    } else if (const auto name = dictionaryResourceName(definition)) {
        const auto location = findResource(root, *name, "txt", "dictionary");
        if (!location) throw OpenCCError::dictionaryNotFound(*name + ".txt");
        dictionaries.push_back(parseDictionary(readUtf8File(*location)));
    }
    return dictionaries;
}

std::shared_ptr<const Converter> loadConverter(const fs::path& root, OpenCCMode mode) {
    const std::string name(base::rawValue(mode));
    const auto location = findResource(root, name, "json", "config");
    if (!location) throw OpenCCError::configNotFound(name);
    const ConfigJSON config = parseConfig(readUtf8File(*location));
    std::vector<ConverterStep> steps;
    steps.reserve(config.conversionChain.size());
    for (const auto& entry : config.conversionChain) steps.emplace_back(loadDicts(root, entry.dict));
    return std::make_shared<const Converter>(std::move(steps));
}

}  // namespace hanzary
