#pragma once

#include <scoutlane/ModelRowList.h>
#include <scoutlane/ModelSearchPanel.h>

#include <functional>

namespace scoutlane {

// The model search panel's list: its rows, group headers, dividers and empty state.
class ModelListWidget final : public ModelRowList {
public:
    // `changed` runs after an action changed the panel's state.
    ModelListWidget(ModelSearchPanel& panel, std::function<void()> changed, QWidget* parent = nullptr);

    void setItems(std::vector<ModelListItem> items, std::vector<std::string> highlightTerms);
    const std::vector<ModelListItem>& items() const { return items_; }
    // The scroll value that centres the row element of `key` in the viewport (clamped); none when
    // no row has it.
    std::optional<int> scrollValueCentring(const std::string& key) const;
    void scrollToKey(const std::string& key);

protected:
    void rowHovered(std::optional<std::size_t> index) override;
    void rowClicked(std::size_t index, bool onStar) override;

private:
    ModelSearchPanel& panel_;
    std::function<void()> changed_;
    std::vector<ModelListItem> items_;
};

}  // namespace scoutlane
