/*
 * Maps provider ids to logo keys, so that variants share a logo, and derives the tile's badge text
 * and measures from its size.
 */
#include <sonatrasettings/aiproviders/AIProviderLogoViewModel.h>

#include <base/Text.h>

#include <algorithm>

namespace sonatrasettings {

std::string aiProviderLogoKey(std::string_view providerID) {
    if (providerID == "openai-compatible") return "openai";
    if (providerID == "anthropic-compatible") return "anthropic";
    if (providerID == "volcengine") return "doubao";
    return std::string(providerID);
}

std::string AIProviderLogoViewModel::fallbackBadge() const { return base::uppercased(base::graphemePrefix(logoKey(), 2)); }

// The floor takes over for small tiles: size 20 gives 13.6, but size 10 gives 8 rather than 6.8.
double AIProviderLogoViewModel::contentEdge() const { return std::max(size * 0.68, 8.0); }

double AIProviderLogoViewModel::shadowOffsetY() const { return std::max(size * 0.08, 1.0); }

}  // namespace sonatrasettings
