/*
 * Finds a provider's logo as an SVG in the bundled resources and keeps each one that loads in a
 * cache shared by the whole process. Failed lookups are not remembered, so they are tried again on
 * the next request.
 */
#include <sonatrasettings/aiproviders/AIProviderLogoImageStore.h>

#include <base/Resources.h>

#include <map>

namespace sonatrasettings {

namespace {

std::map<std::string, LogoImage>& aiLogoCache() {
    static std::map<std::string, LogoImage> cache;
    return cache;
}

// Keys come from stored provider ids, so one that would leave the logo folder names no file.
bool isPlainFileName(const std::string& key) {
    // For example "../x" is refused for its slash, while "a.b" passes.
    return !key.empty() && key != "." && key != ".." && key.find_first_of("/\\") == std::string::npos && key.find('\0') == std::string::npos;
}

}  // namespace

std::optional<LogoImage> AIProviderLogoImageStore::image(const std::string& logoKey) {
    auto& cache = aiLogoCache();
    if (auto found = cache.find(logoKey); found != cache.end()) return found->second;
    if (!isPlainFileName(logoKey)) return std::nullopt;
    const auto path = base::Resources::path("SonatraSettings", "logos/" + logoKey + ".svg");
    if (!path) return std::nullopt;
    auto loaded = loadLogoImage(*path);
    if (!loaded) return std::nullopt;
    // Returns a copy, so clearing the cache does not affect callers.
    return cache.emplace(logoKey, *loaded).first->second;
}

void AIProviderLogoImageStore::resetForTesting() { aiLogoCache().clear(); }

}  // namespace sonatrasettings
