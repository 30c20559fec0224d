#pragma once

#include <base/Json.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanzary {

// One dictionary of a conversion chain, or a group of them ("type" "group", members under
// "dicts", nested to any depth).
struct DictDefinition {
    std::string type;
    std::optional<std::string> file;
    std::optional<std::vector<DictDefinition>> dicts;

    friend bool operator==(const DictDefinition&, const DictDefinition&) = default;
};

struct ChainStep {
    DictDefinition dict;

    friend bool operator==(const ChainStep&, const ChainStep&) = default;
};

// A mode's configuration. Keys other than these ("normalization", "segmentation") are ignored.
struct ConfigJSON {
    std::string name;
    std::vector<ChainStep> conversionChain;

    friend bool operator==(const ConfigJSON&, const ConfigJSON&) = default;
};

void from_json(const base::Json& json, DictDefinition& definition);
void from_json(const base::Json& json, ChainStep& step);
void from_json(const base::Json& json, ConfigJSON& config);

// Reads a configuration document; throws base::DecodingError.
ConfigJSON parseConfig(std::string_view text);

// The text dictionary that a definition reads, when it reads one: a definition of type "ocd2" or
// "txt" with a "file" reads that file's name with every ".ocd2" removed (the compact form itself
// is never opened).
std::optional<std::string> dictionaryResourceName(const DictDefinition& definition);

}  // namespace hanzary
