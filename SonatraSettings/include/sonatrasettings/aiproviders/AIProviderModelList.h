#pragma once

#include <sonatrasettings/aiproviders/AIProviderModelListing.h>

#include <scoutlane/ModelRowList.h>

#include <platform/ui/Popover.h>

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;

namespace scoutlane {
class MoreFiltersPopoverWidget;
}

namespace sonatrasettings {

class AIProvidersSettingsPageModel;

// The scrolling list of the model section: favourites, then the other models flat or under
// group headings. A click on a star marks a favourite; a click elsewhere on a row selects that
// model. Main thread.
class AIProviderModelRows final : public scoutlane::ModelRowList {
public:
    AIProviderModelRows(AIProvidersSettingsPageModel& page, std::string configurationID, QWidget* parent = nullptr);

    void setItems(std::vector<AIProviderModelListItem> items, std::vector<std::string> highlightTerms);
    const std::vector<AIProviderModelListItem>& items() const { return items_; }
    QSize sizeHint() const override;

protected:
    void rowHovered(std::optional<std::size_t> index) override;
    void rowClicked(std::size_t index, bool onStar) override;

private:
    AIProvidersSettingsPageModel& page_;
    std::string id_;
    std::vector<AIProviderModelListItem> items_;
};

// The model section of the selected provider's panel: the search row with its clear button, the
// bar of filter chips (for ten or more models) with reset and More Filters, and the rows.
// refresh() shows the page's current values. Main thread.
class AIProviderModelList final : public QWidget {
    Q_OBJECT

public:
    AIProviderModelList(AIProvidersSettingsPageModel& page, std::string configurationID, QWidget* parent = nullptr);
    ~AIProviderModelList() override;

    void refresh();

    QLineEdit* searchField() const { return searchField_; }
    QAbstractButton* clearButton() const { return clearButton_; }
    QWidget* chipBar() const { return chipBar_; }
    // The chips in bar order; a chip that does not fit is hidden.
    const std::vector<QAbstractButton*>& chips() const { return chips_; }
    QAbstractButton* resetFiltersButton() const { return resetButton_; }
    QAbstractButton* moreFiltersButton() const { return moreButton_; }
    platform::ui::Popover* moreFiltersPopover() const { return popover_; }
    scoutlane::MoreFiltersPopoverWidget* moreFilters() const;
    AIProviderModelRows* rows() const { return rows_; }

private:
    QWidget* searchRow();
    QWidget* chipBarRow();
    void showChips(const std::vector<scoutlane::ModelFilterChip>& chips);
    void showPopover();

    AIProvidersSettingsPageModel& page_;
    std::string id_;
    QLineEdit* searchField_ = nullptr;
    QAbstractButton* clearButton_ = nullptr;
    QWidget* chipBar_ = nullptr;
    QWidget* chipArea_ = nullptr;
    std::vector<QAbstractButton*> chips_;
    std::vector<scoutlane::ModelFilterChip> shownChips_;
    QAbstractButton* resetButton_ = nullptr;
    QAbstractButton* moreButton_ = nullptr;
    QPointer<platform::ui::Popover> popover_;
    AIProviderModelRows* rows_ = nullptr;
};

}  // namespace sonatrasettings
