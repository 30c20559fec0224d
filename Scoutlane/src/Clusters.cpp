/*
 * Prepares text for comparison by user-perceived character. Lower-casing comes before NFC, so the
 * bytes compared are in composed form whatever the lower-casing yields.
 */
#include "Clusters.h"

#include <base/Text.h>

namespace scoutlane::detail {

std::string foldedForMatching(std::string_view text) { return base::nfcNormalized(base::lowercased(text)); }

std::vector<std::string_view> graphemeClusters(std::string_view text) {
    const auto boundaries = base::graphemeBoundaries(text);
    std::vector<std::string_view> clusters;
    clusters.reserve(boundaries.size());
    // Starts at 1 because a cluster lies between two neighbouring boundaries: boundaries 0, 1, 4
    // give the clusters [0, 1) and [1, 4).
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        clusters.push_back(text.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]));
    }
    return clusters;
}

}  // namespace scoutlane::detail
