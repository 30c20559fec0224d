#pragma once

#include <sonatrasettings/aiproviders/AIProviderModelListing.h>

#include <QAbstractScrollArea>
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
// group headings. It paints only the rows in view, however many models there are, and fades
// over 24 points at both edges. A click on a star marks a favourite; a click elsewhere on a row
// selects that model. Main thread.
class AIProviderModelRows final : public QAbstractScrollArea {
public:
    static constexpr double topPadding = 16;
    static constexpr double bottomPadding = 48;
    static constexpr double sidePadding = 20;
    static constexpr double fadeLength = 24;
    static constexpr double starWidth = 16;

    AIProviderModelRows(AIProvidersSettingsPageModel& page, std::string configurationID, QWidget* parent = nullptr);

    void setItems(std::vector<AIProviderModelListItem> items, std::vector<std::string> highlightTerms);
    const std::vector<AIProviderModelListItem>& items() const { return items_; }
    // In content coordinates.
    QRectF itemRect(std::size_t index) const;
    QRectF starRect(std::size_t index) const;
    // Viewport coordinates at the current scroll position.
    QPointF viewportPoint(QPointF contentPoint) const;
    std::size_t lastPaintedRowCount() const { return lastPaintedRowCount_; }
    double contentHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double itemHeight(const AIProviderModelListItem& item) const;
    std::optional<std::size_t> itemAt(QPointF viewportPoint) const;
    void updateScrollRange();
    void paintItem(QPainter& painter, const AIProviderModelListItem& item, const QRectF& rect);

    AIProvidersSettingsPageModel& page_;
    std::string id_;
    std::vector<AIProviderModelListItem> items_;
    std::vector<double> tops_;
    std::vector<std::string> highlightTerms_;
    std::size_t lastPaintedRowCount_ = 0;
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
