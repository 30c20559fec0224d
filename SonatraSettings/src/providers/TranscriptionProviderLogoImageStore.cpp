/*
 * Loads provider logos from the bundled SVG resources on first use and serves them from a
 * process-wide cache afterwards.
 */
#include <sonatrasettings/providers/TranscriptionProviderLogoImageStore.h>

#include <base/Resources.h>

#include <map>
#include <string>

namespace sonatrasettings {

namespace {

std::map<TranscriptionProviderLogoKey, LogoImage>& logoCache() {
    static std::map<TranscriptionProviderLogoKey, LogoImage> cache;
    return cache;
}

}  // namespace

std::optional<LogoImage> TranscriptionProviderLogoImageStore::image(TranscriptionProviderLogoKey key) {
    auto& cache = logoCache();
    // Only successful loads are cached. A logo whose resource is not found or fails to load gives
    // no value, and the next request tries again.
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    const auto path = base::Resources::path("SonatraSettings", "logos/" + std::string(base::rawValue(key)) + ".svg");
    if (!path) return std::nullopt;
    auto loaded = loadLogoImage(*path);
    if (!loaded) return std::nullopt;
    return cache.emplace(key, *loaded).first->second;
}

void TranscriptionProviderLogoImageStore::resetForTesting() { logoCache().clear(); }

}  // namespace sonatrasettings
