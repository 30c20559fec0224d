#include <base/Localizer.h>

#include <base/FileContents.h>
#include <base/JsonCoding.h>
#include <base/Log.h>
#include <base/Resources.h>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace base {
namespace {

using Table = std::unordered_map<std::string, std::string>;

struct Tables {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Table>, std::less<>> loaded;
};

Tables& tables() {
    static Tables instance;
    return instance;
}

std::shared_ptr<const Table> readTable(std::string_view library) {
    auto table = std::make_shared<Table>();
    auto path = Resources::path(library, "Localizable.json");
    if (!path) return table;
    try {
        Json document = parseJson(readTextFile(*path));
        if (!document.is_object()) throw DecodingError::typeMismatch("Dictionary", jsonTypeName(document));
        for (const auto& [key, value] : document.items())
            if (value.is_string()) table->emplace(key, value.get<std::string>());
    } catch (const Error& error) {
        // The texts fall back to their keys; say why once, since nothing else will.
        writeToDebugLog("Localizable table of " + std::string(library) + " is unreadable: " + error.what());
    }
    return table;
}

std::shared_ptr<const Table> tableFor(std::string_view library) {
    auto& state = tables();
    std::lock_guard lock(state.mutex);
    auto found = state.loaded.find(library);
    if (found != state.loaded.end()) return found->second;
    auto table = readTable(library);
    state.loaded.emplace(std::string(library), table);
    return table;
}

}  // namespace

std::string Localizer::string(std::string_view library, std::string_view key) { return string(library, key, key); }

std::string Localizer::string(std::string_view library, std::string_view key, std::string_view fallback) {
    auto table = tableFor(library);
    auto found = table->find(std::string(key));
    if (found == table->end()) return std::string(fallback);
    return found->second;
}

void Localizer::resetForTesting() {
    auto& state = tables();
    std::lock_guard lock(state.mutex);
    state.loaded.clear();
}

std::string formatLocalized(std::string_view format, const std::vector<std::string>& arguments) {
    std::string result;
    result.reserve(format.size());
    std::size_t nextArgument = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            result += format[i++];
            continue;
        }
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            result += '%';
            ++i;
            continue;
        }
        // Optional position: digits followed by "$".
        std::optional<std::size_t> position;
        std::size_t j = i;
        std::size_t number = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i < 4) {
            number = number * 10 + static_cast<std::size_t>(format[j] - '0');
            ++j;
        }
        if (j > i && j < format.size() && format[j] == '$' && number > 0) {
            position = number - 1;
            i = j + 1;
        }
        // Length modifiers, then the conversion.
        std::size_t longs = 0;
        while (i < format.size() && format[i] == 'l' && longs < 2) {
            ++longs;
            ++i;
        }
        bool recognised = false;
        if (i < format.size()) {
            const char conversion = format[i];
            recognised = (conversion == '@' && longs == 0) || conversion == 'd' || conversion == 'u';
        }
        if (!recognised) {
            // Not a placeholder we fill: keep the text as written.
            result.append(format.substr(start, i - start));
            continue;
        }
        ++i;
        const std::size_t index = position ? *position : nextArgument++;
        if (index < arguments.size())
            result += arguments[index];
        else
            result.append(format.substr(start, i - start));
    }
    return result;
}

}  // namespace base
