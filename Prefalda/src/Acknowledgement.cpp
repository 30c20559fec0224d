#include <prefalda/Acknowledgement.h>

#include <base/FileContents.h>
#include <base/JsonCoding.h>
#include <base/Resources.h>

namespace prefalda {

namespace {

std::optional<std::string> resourceText(const std::string& name) {
    const auto path = base::Resources::path("Prefalda", name);
    if (!path) return std::nullopt;
    return base::readTextFileIfReadable(*path);
}

}  // namespace

std::optional<std::string> Acknowledgement::body() const {
    const std::optional<std::string>& chosen = license ? license : text;
    if (!chosen || chosen->empty()) return std::nullopt;
    return chosen;
}

std::vector<Acknowledgement> acknowledgements() {
    std::vector<Acknowledgement> entries;
    const auto table = resourceText("Acknowledgements.json");
    if (!table) return entries;
    const base::Json json = base::parseJson(*table);
    for (std::size_t index = 0; index < json.size(); ++index) {
        const base::Json& row = json[index];
        entries.push_back({row.at("title").get<std::string>(), std::nullopt, resourceText("licences/" + std::to_string(index) + ".txt"),
                           row.at("repository").get<std::string>()});
    }
    return entries;
}

}  // namespace prefalda
