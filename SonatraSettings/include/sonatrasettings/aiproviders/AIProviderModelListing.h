#pragma once

#include <scoutlane/ModelSearchPanelRendering.h>

#include <keelbase/providers/AIModelReference.h>

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace sonatrasettings {

// One model of the list with the state its row draws.
struct AIProviderModelRow {
    keelbase::AIModelReference model;
    bool isSelected = false;
    bool isFavorite = false;
    bool isHovered = false;
    bool showsID = false;  // the id under the name, when the two differ

    friend bool operator==(const AIProviderModelRow&, const AIProviderModelRow&) = default;
};

// The heading over a group of models that share an id prefix: "key (count)".
struct AIProviderModelHeading {
    std::string key;
    long long count = 0;

    friend bool operator==(const AIProviderModelHeading&, const AIProviderModelHeading&) = default;
};

struct AIProviderModelDivider {
    double verticalPadding = 0;

    friend bool operator==(const AIProviderModelDivider&, const AIProviderModelDivider&) = default;
};

// The one line the list shows when no model is listed.
struct AIProviderModelMessage {
    std::string text;

    friend bool operator==(const AIProviderModelMessage&, const AIProviderModelMessage&) = default;
};

using AIProviderModelListItem = std::variant<AIProviderModelRow, AIProviderModelHeading, AIProviderModelDivider, AIProviderModelMessage>;

// What one drawing of the model list reads.
struct AIProviderModelListInputs {
    std::vector<keelbase::AIModelReference> discoveredModels;
    // Of the configuration as stored now, which decides the check mark.
    std::optional<std::string> selectedModelID;
    std::string modelSearchQuery;
    std::set<std::string> selectedFilters;
    std::vector<std::string> currentFilterTags;
    std::set<std::string> favorites;
    std::optional<std::string> hoveredModelID;
    bool isRefreshing = false;
};

// One drawing of the model list, worked out from scratch each time.
struct AIProviderModelListing {
    static constexpr std::size_t chipBarMinimumModels = 10;
    static constexpr std::size_t groupingMinimumModels = 11;
    static constexpr double favoritesDividerPadding = 4;
    static constexpr double groupDividerPadding = 6;

    std::vector<keelbase::AIModelReference> listed;
    std::vector<keelbase::AIModelReference> favoriteMatches;
    std::vector<keelbase::AIModelReference> otherMatches;
    std::vector<std::string> highlightTerms;
    bool showsChipBar = false;
    std::vector<scoutlane::ModelFilterChip> chips;  // empty while the bar is hidden
    bool showsResetFilters = false;
    bool showsClearButton = false;
    std::vector<AIProviderModelListItem> items;

    static AIProviderModelListing make(const AIProviderModelListInputs& inputs);
    // Whether the model passes the search and the tags.
    static bool isListed(const keelbase::AIModelReference& model, const std::string& query, const std::set<std::string>& tags);

    friend bool operator==(const AIProviderModelListing&, const AIProviderModelListing&) = default;
};

}  // namespace sonatrasettings
