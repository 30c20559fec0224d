#pragma once

#include <scoutlane/ModelSearchProviderScope.h>

#include <keelbase/providers/AIModelReference.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace scoutlane {

// One model row of the list.
struct ModelRowItem {
    keelbase::AIModelReference model;
    std::string key;       // the model key, also the scroll target
    std::string identity;  // key + "::favorite=" + true/false, so a star change replaces the row
    bool isSelected = false;
    bool isFavorite = false;
    bool isHovered = false;
    bool showsSecondLine = false;  // the id under the name, when they differ

    friend bool operator==(const ModelRowItem&, const ModelRowItem&) = default;
};

struct ModelDividerItem {
    double verticalPadding = 0;
    double horizontalPadding = 4;

    friend bool operator==(const ModelDividerItem&, const ModelDividerItem&) = default;
};

// A header over the rows of one id prefix: "%@ (%lld)" of the prefix and its row count.
struct ModelGroupHeaderItem {
    std::string prefix;
    long long count = 0;

    friend bool operator==(const ModelGroupHeaderItem&, const ModelGroupHeaderItem&) = default;
};

// "No models found".
struct ModelEmptyStateItem {
    friend bool operator==(const ModelEmptyStateItem&, const ModelEmptyStateItem&) = default;
};

using ModelListItem = std::variant<ModelRowItem, ModelDividerItem, ModelGroupHeaderItem, ModelEmptyStateItem>;

// One chip of the chip row: the tag, its count over the provider's models, whether it is on.
struct ModelFilterChip {
    std::string tag;
    long long count = 0;
    bool isSelected = false;

    friend bool operator==(const ModelFilterChip&, const ModelFilterChip&) = default;
};

// Everything one drawing of the panel shows, worked out in this order.
struct ModelSearchPanelRendering {
    std::vector<ModelSearchProviderScope> visibleScopes;
    std::optional<std::string> activeProviderID;
    std::vector<keelbase::AIModelReference> providerModels;
    std::vector<std::string> filterTags;
    std::vector<ModelFilterChip> chipOrder;  // empty while the chip row is hidden
    std::vector<std::string> highlightTerms;
    std::vector<keelbase::AIModelReference> filteredModels;
    std::vector<keelbase::AIModelReference> favoriteGroup;
    std::vector<keelbase::AIModelReference> otherGroup;
    bool showsHeader = false;
    bool showsChipRow = false;
    double searchRowTopPadding = 12;
    bool showsClearButton = false;
    bool showsResetFilters = false;
    std::vector<ModelListItem> listItems;

    friend bool operator==(const ModelSearchPanelRendering&, const ModelSearchPanelRendering&) = default;
};

}  // namespace scoutlane
