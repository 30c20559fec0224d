/*
 * Turns an extracted package into conversion resources. writePackageData copies the configurations
 * first and collects the dictionary names found in their conversion chains; only then is the set
 * complete and one file written per name. A dictionary's text comes from its own file or from
 * reversing its forward partner, and otherwise the file is empty and its name is returned. A
 * failed write throws and leaves the files written so far in place.
 */
#include "PackageData.h"

#include "ConfigJSON.h"
#include "DictionaryText.h"
#include "ResourceFile.h"

#include <hanzary/OpenCCMode.h>

#include <base/Error.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hanzary::data {
namespace {

namespace fs = std::filesystem;

// The configurations that stand for no mode here: "none" has none, and "s2hk-finance" is
// Hanzary's own resource because the package has no configuration for it.
bool comesFromPackage(OpenCCMode mode) { return mode != OpenCCMode::none && mode != OpenCCMode::s2hkFinance; }

// Recurses because a definition can hold further definitions. The set keeps a name shared by
// several configurations once.
void addDictionaryNames(const DictDefinition& definition, std::set<std::string>& names) {
    if (auto name = dictionaryResourceName(definition)) names.insert(*name);
    for (const auto& member : definition.dicts.value_or(std::vector<DictDefinition>{})) addDictionaryNames(member, names);
}

void writeFile(const fs::path& path, std::string_view contents) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // A failed open or write leaves the stream in a failed state, and flushing brings out errors
    // still hidden by buffering, which the destructor would not report.
    if (!file.flush()) throw base::Error("Cannot write " + path.string() + ".");
}

// A dictionary from its text form, or from the reverse of the one its name ends in "Rev" of;
// none when the package has neither.
std::optional<std::string> dictionaryText(const fs::path& dictionaries, const std::string& name) {
    if (fs::exists(dictionaries / (name + ".txt"))) return withoutCommentLines(readUtf8File(dictionaries / (name + ".txt")));
    static constexpr std::string_view reverse = "Rev";
    // For example, VariantsRev without a text of its own is built from Variants.txt.
    if (name.ends_with(reverse)) {
        const fs::path forward = dictionaries / (name.substr(0, name.size() - reverse.size()) + ".txt");
        if (fs::exists(forward)) return reversedDictionary(withoutCommentLines(readUtf8File(forward)));
    }
    return std::nullopt;
}

}  // namespace

std::string withoutCommentLines(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    forEachLine(text, [&](std::string_view line) {
        // Leaves only the lambda, so the next line still follows. A "#" after leading spaces does
        // not count.
        if (line.starts_with('#')) return;
        kept += line;
        kept += '\n';
    });
    return kept;
}

// For example, the entries a to "x y" and b to "x" become x to "a b" and y to "a".
std::string reversedDictionary(std::string_view text) {
    std::vector<std::pair<std::string, std::vector<std::string>>> reversed;
    // Maps a key to its position in the vector, which holds the output order. Positions stay valid
    // when the vector grows; pointers would not.
    std::unordered_map<std::string, std::size_t> indexOfKey;
    forEachDictionaryLine(text, [&](std::string_view key, std::string_view candidates) {
        for (std::size_t begin = 0; begin <= candidates.size();) {
            const std::size_t end = std::min(candidates.find(' ', begin), candidates.size());
            const std::string candidate(candidates.substr(begin, end - begin));
            // Steps past the space. For "x y" begin goes 0, 2, 4, and 4 exceeds the size 3, which
            // ends the loop.
            begin = end + 1;
            if (candidate.empty()) continue;
            auto [found, added] = indexOfKey.try_emplace(candidate, reversed.size());
            if (added) reversed.emplace_back(candidate, std::vector<std::string>{});
            auto& sources = reversed[found->second].second;
            // A candidate repeated within one entry must not list its source twice.
            if (std::find(sources.begin(), sources.end(), key) == sources.end()) sources.emplace_back(key);
        }
    });
    std::string written;
    for (const auto& [key, sources] : reversed) {
        written += key;
        for (std::size_t i = 0; i < sources.size(); ++i) written += (i == 0 ? '\t' : ' ') + sources[i];
        written += '\n';
    }
    return written;
}

std::vector<std::string> writePackageData(const fs::path& package, const fs::path& output) {
    fs::create_directories(output / "config");
    fs::create_directories(output / "dictionary");
    // Sorted, so the order of writing and of the returned names does not depend on the order of
    // the modes.
    std::set<std::string> dictionaryNames;
    for (const OpenCCMode mode : base::allCases<OpenCCMode>()) {
        if (!comesFromPackage(mode)) continue;
        const std::string file = std::string(base::rawValue(mode)) + ".json";
        const std::string text = readUtf8File(package / "config" / file);
        for (const auto& step : parseConfig(text).conversionChain) addDictionaryNames(step.dict, dictionaryNames);
        writeFile(output / "config" / file, text);
    }
    std::vector<std::string> empty;
    for (const auto& name : dictionaryNames) {
        const auto text = dictionaryText(package / "dictionary", name);
        // A text that held only comments is also written empty, but is not reported, because the
        // package does have it.
        if (!text) empty.push_back(name);
        writeFile(output / "dictionary" / (name + ".txt"), text.value_or(""));
    }
    writeFile(output / "LICENSE", readUtf8File(package / "LICENSE"));
    return empty;
}

}  // namespace hanzary::data
