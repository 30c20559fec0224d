#pragma once

#include <scoutlane/ModelSearchPanelRendering.h>

#include <keelbase/providers/AIModelReference.h>
#include <platform/ui/Binding.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace scoutlane {

// The More-filters popover's model: every tag as a toggle chip with its model count.
class MoreFiltersPopoverView {
public:
    static constexpr double maximumScrollHeight = 400;

    MoreFiltersPopoverView(std::vector<std::string> allTags, std::vector<keelbase::AIModelReference> models,
                           platform::ui::Binding<std::set<std::string>> selectedFilters);

    // In tag order, the selection read as each chip is built.
    std::vector<ModelFilterChip> chips() const;
    void toggle(const std::string& tag);

    // The measured height of the chip area, its padding included.
    void setContentHeight(double height) { contentHeight_ = height; }
    double contentHeight() const { return contentHeight_; }
    // None until measured (the area takes its natural height), then at most 400.
    std::optional<double> scrollHeight() const;

private:
    std::vector<std::string> allTags_;
    std::vector<keelbase::AIModelReference> models_;
    platform::ui::Binding<std::set<std::string>> selectedFilters_;
    double contentHeight_ = 0;
};

}  // namespace scoutlane
