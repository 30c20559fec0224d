#include <sonatrasettings/providers/TranscriptionProviderLogoViewModel.h>

#include <base/Text.h>

#include <algorithm>
#include <vector>

namespace sonatrasettings {

namespace {

// A character belongs to a word when it starts with a letter or a number, so an accent or a
// keycap sign stays with the character it decorates.
std::vector<std::string> nameWords(std::string_view name) {
    std::vector<std::string> words;
    std::string current;
    const auto boundaries = base::graphemeBoundaries(name);
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const std::string_view cluster = name.substr(boundaries[i], boundaries[i + 1] - boundaries[i]);
        if (base::startsWithLetterOrNumber(cluster)) {
            current += cluster;
        } else if (!current.empty()) {
            words.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

}  // namespace

std::optional<TranscriptionProviderLogoKey> TranscriptionProviderLogoViewModel::logoKey() const {
    return sonatrasettings::logoKey(provider);
}

std::string TranscriptionProviderLogoViewModel::fallbackText() const {
    const auto words = nameWords(provider.name);
    if (words.size() >= 2) return base::uppercased(base::graphemePrefix(words[0], 1) + base::graphemePrefix(words[1], 1));
    if (words.size() == 1) return base::uppercased(base::graphemePrefix(words[0], 2));
    return provider.backend.cloudProvider() ? "API" : "ASR";
}

double TranscriptionProviderLogoViewModel::markEdge() const { return std::max(size * 0.68, 8.0); }

double TranscriptionProviderLogoViewModel::shadowOffsetY() const { return std::max(size * 0.08, 1.0); }

double TranscriptionProviderLogoViewModel::badgeFontSize() const {
    return markEdge() * (base::graphemeCount(fallbackText()) <= 2 ? 0.55 : 0.42);
}

}  // namespace sonatrasettings
