/*
 * Shows a provider's models as a searchable list with a bar of filter chips and a popover for more
 * filters. The page model holds the query, filters, hover and selection: the widgets report input
 * to it, and AIProviderModelList::refresh() asks it for a listing and spreads that over the search
 * row, chips and rows. Even the popover opens through a flag on the page, which refresh() compares
 * with popover_. Chips and rows are drawn by custom widgets, so sizes and visibility are worked
 * out here.
 */
#include <sonatrasettings/aiproviders/AIProviderModelList.h>

#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include "../providers/ProviderViewKit.h"
#include "AIProvidersPageContext.h"

#include <scoutlane/FittingRowLayout.h>
#include <scoutlane/MoreFiltersPopoverWidget.h>

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/Popover.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace sonatrasettings {

namespace kit = providerviews;
namespace colors = platform::ui::SemanticColors;
using keelbase::AIProviderConfiguration;
using platform::ui::FontSpec;

namespace {

std::string listText(std::string_view key) { return kit::localizedText(key); }

FontSpec chipFont() { return FontSpec::system(11, platform::ui::mediumWeight); }

std::string chipLabel(const scoutlane::ModelFilterChip& chip) {
    return aiproviderpage::localizedFormat("%@ (%lld)", {chip.tag, std::to_string(chip.count)});
}

constexpr scoutlane::ModelRowList::Metrics providerRowsMetrics{
    .topPadding = 16, .bottomPadding = 48, .sidePadding = 20, .starSize = 16, .checkmarkSize = 11, .fadeLength = 24};

// Translates a page item into the form the shared row list draws. The message is the fallback, so
// a further alternative in the variant needs its own branch above, or std::get would throw.
scoutlane::ModelRowList::Item drawnProviderItem(const AIProviderModelListItem& item) {
    using List = scoutlane::ModelRowList;
    if (const auto* row = std::get_if<AIProviderModelRow>(&item))
        return List::Row{row->model, row->isSelected, row->isFavorite, row->isHovered, row->showsID};
    if (const auto* divider = std::get_if<AIProviderModelDivider>(&item)) return List::Divider{divider->verticalPadding, 4};
    if (const auto* heading = std::get_if<AIProviderModelHeading>(&item))
        return List::Heading{aiproviderpage::localizedFormat("%@ (%lld)", {heading->key, std::to_string(heading->count)})};
    return List::Message{std::get<AIProviderModelMessage>(item).text};
}

// A capsule button of the chip bar: filled with the accent when on.
class FilterChipButton final : public QAbstractButton {
public:
    explicit FilterChipButton(scoutlane::ModelFilterChip chip) : chip_(std::move(chip)) {
        setText(kit::qText(chipLabel(chip_)));
        setCursor(Qt::PointingHandCursor);
        // Measured with the same font and label that paintEvent() uses. The added 16 leaves 8 on
        // each side: a label 41.3 wide gives a button of 42 + 16 = 58.
        const double width = platform::ui::TextMeasurer::shared().width(chipLabel(chip_), chipFont());
        setFixedSize(int(std::ceil(width)) + 16, 20);
    }
    const scoutlane::ModelFilterChip& chip() const { return chip_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(platform::ui::Paint::roundedRect(QRectF(rect()), height() / 2.0),
                         chip_.isSelected ? colors::accent(*this) : colors::primary(*this, 0.08));
        painter.setPen(chip_.isSelected ? platform::ui::Paint::white() : colors::primary(*this));
        painter.setFont(platform::ui::qFont(chipFont()));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    scoutlane::ModelFilterChip chip_;
};

// A round or capsule button of the search row and chip bar with a faint fill behind its symbol.
class FilledSymbolButton : public QAbstractButton {
public:
    FilledSymbolButton(std::string symbol, double symbolSize, int weight, QSize size, const std::string& help)
        : symbol_(std::move(symbol)), symbolSize_(symbolSize), weight_(weight) {
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
        setToolTip(kit::qText(help));
        setAccessibleName(kit::qText(help));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRectF(rect()));
    }
    // Takes the bounds as an argument instead of using rect(), so that ClearSearchButton can draw
    // the full shape under its own scaling while its widget is narrower.
    void paint(QPainter& painter, const QRectF& bounds) {
        painter.fillPath(platform::ui::Paint::roundedRect(bounds, bounds.height() / 2.0), colors::primary(*this, isDown() ? 0.16 : 0.08));
        const QRectF box(bounds.center() - QPointF(symbolSize_, symbolSize_) / 2, QSizeF(symbolSize_, symbolSize_));
        // Primary: the secondary colour on the fill stays below 4.5:1.
        platform::ui::Icons::draw(painter, symbol_, box, colors::primary(*this), weight_);
    }

private:
    std::string symbol_;
    double symbolSize_;
    int weight_;
};

// The search row's clear button. It comes and goes scaled and faded together over 0.15 s, and
// its width follows the same value, so the search field widens and narrows in step.
class ClearSearchButton final : public FilledSymbolButton {
public:
    static constexpr int side = 24;

    ClearSearchButton() : FilledSymbolButton("xmark", 10, platform::ui::boldWeight, {side, side}, listText("Clear Search")) {
        // Matches the starting presence of 0; otherwise the button would take up 24 before its
        // first animation.
        setFixedWidth(0);
        hide();
    }

    void setPresent(bool present) {
        const double target = present ? 1 : 0;
        // The target is compared, so refreshes during the motion do not restart it.
        if (presence_.target() == target) return;
        // Shown before the motion starts, since a hidden widget takes no room in the layout and is
        // not painted.
        if (present) show();
        // A replaced motion also completes, so the completion asks where the button is heading.
        presence_.animate(target, platform::ui::Animation::easeInOut(0.15), [this] {
            if (presence_.target() == 0) hide();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double scale = presence_.value();
        if (scale <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(scale);
        // Moving the origin to the centre first makes the shape shrink about its middle. At a
        // presence of 0.5 the widget is 12 wide and the 24 wide shape is drawn 12 wide, so it
        // still fits.
        painter.translate(QRectF(rect()).center());
        painter.scale(scale, scale);
        paint(painter, QRectF(-side / 2.0, -side / 2.0, side, side));
    }

private:
    void changed(double presence) {
        // The new fixed width makes the row's layout give the difference to the search field. The
        // explicit update() is needed because steps that round to the same width still change
        // scale and opacity.
        setFixedWidth(int(std::lround(side * presence)));
        update();
    }

    platform::ui::AnimatedValue<double> presence_{0, [this](const double& presence) { changed(presence); }};
};

// The chips of the bar in one row: those that do not fit are hidden, and a later narrower one
// may still show.
class ChipArea final : public QWidget {
public:
    // Makes the buttons children of this area and places them at once. Their pointers are kept for
    // later resizes, so a new list must be set before old buttons are destroyed. setParent() hides
    // a widget, and place() then decides which ones show.
    void setChips(const std::vector<QAbstractButton*>& chips) {
        chips_ = chips;
        for (auto* chip : chips_) chip->setParent(this);
        place();
    }
    // A width of 0 keeps the chips from forcing the list wider; the area gets its room from its
    // stretch in the bar.
    QSize sizeHint() const override { return {0, 20}; }
    QSize minimumSizeHint() const override { return {0, 20}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        std::vector<scoutlane::LayoutSize> sizes;
        for (auto* chip : chips_) sizes.push_back({double(chip->width()), double(chip->height())});
        // The result is read by index, placement i belonging to chip i. The whole row is placed
        // again on each resize, so a chip hidden earlier comes back once there is room.
        const auto placements = scoutlane::FittingRowLayout{6}.placeSubviews({0, 0, double(width()), double(height())}, sizes);
        for (std::size_t i = 0; i < chips_.size(); ++i) {
            const bool fits = placements[i].x != scoutlane::FittingRowLayout::hiddenOrigin;
            chips_[i]->move(int(placements[i].x), int(placements[i].y));
            chips_[i]->setVisible(fits);
        }
    }

    std::vector<QAbstractButton*> chips_;
};

// The search field's box: the primary colour at 4 % behind a rounded rectangle.
class SearchBox final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(platform::ui::Paint::roundedRect(QRectF(rect()), 6), colors::primary(*this, 0.04));
    }
};

}  // namespace

// The rows

AIProviderModelRows::AIProviderModelRows(AIProvidersSettingsPageModel& page, std::string configurationID, QWidget* parent)
    : scoutlane::ModelRowList(providerRowsMetrics, parent), page_(page), id_(std::move(configurationID)) {
    setObjectName("providerModelRows");
    setMinimumHeight(160);
}

// Produces one drawn item for each page item in the same order, headings and dividers included.
// The row callbacks depend on this, because they use the index they are given directly on items_.
void AIProviderModelRows::setItems(std::vector<AIProviderModelListItem> items, std::vector<std::string> highlightTerms) {
    items_ = std::move(items);
    std::vector<Item> drawn;
    drawn.reserve(items_.size());
    for (const auto& item : items_) drawn.push_back(drawnProviderItem(item));
    setRowItems(std::move(drawn), std::move(highlightTerms));
}

QSize AIProviderModelRows::sizeHint() const { return {320, 320}; }

void AIProviderModelRows::rowHovered(std::optional<std::size_t> index) {
    // The index must refer to a model row, since std::get throws for a heading, divider or
    // message.
    if (index)
        page_.hoverEnter(std::get<AIProviderModelRow>(items_[*index]).model.id);
    else if (const auto hovered = page_.view().hoveredModelID)
        page_.hoverExit(*hovered);
}

void AIProviderModelRows::rowClicked(std::size_t index, bool onStar) {
    // Copied rather than referenced, so the id stays valid if the page call leads to setItems()
    // and items_ is replaced.
    const std::string modelID = std::get<AIProviderModelRow>(items_[index]).model.id;
    if (onStar)
        page_.toggleFavorite(modelID, id_);
    else
        page_.selectModel(modelID, id_);
}

// The section

AIProviderModelList::AIProviderModelList(AIProvidersSettingsPageModel& page, std::string configurationID, QWidget* parent)
    : QWidget(parent), page_(page), id_(std::move(configurationID)) {
    setObjectName("providerModelList");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(searchRow());
    column->addWidget(chipBarRow());
    rows_ = new AIProviderModelRows(page_, id_);
    // The rows take all spare height; the search row and chip bar above have no stretch.
    column->addWidget(rows_, 1);
    // Runs last because refresh() uses the widgets of all three parts without null tests.
    refresh();
}

AIProviderModelList::~AIProviderModelList() = default;

QWidget* AIProviderModelList::searchRow() {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(20, 0, 20, 10);
    line->setSpacing(8);
    auto* box = new SearchBox;
    auto* inside = new QHBoxLayout(box);
    inside->setContentsMargins(6, 6, 6, 6);
    inside->setSpacing(6);
    inside->addWidget(new kit::SymbolView("magnifyingglass", 12, kit::TextStyle::secondary));
    searchField_ = kit::searchField(kit::qText(listText("Search models...")));
    searchField_->setObjectName("modelSearchField");
    connect(searchField_, &QLineEdit::textEdited, this, [this](const QString& text) { page_.setModelSearchQuery(text.toStdString()); });
    inside->addWidget(searchField_, 1);
    line->addWidget(box, 1);
    clearButton_ = new ClearSearchButton;
    clearButton_->setObjectName("clearModelSearchButton");
    // Clears the query on the page only. The field itself is emptied by refresh(), which finds
    // that its text differs.
    connect(clearButton_, &QAbstractButton::clicked, this, [this] { page_.setModelSearchQuery(""); });
    line->addWidget(clearButton_);
    return row;
}

QWidget* AIProviderModelList::chipBarRow() {
    chipBar_ = new QWidget;
    chipBar_->setObjectName("modelFilterBar");
    auto* line = new QHBoxLayout(chipBar_);
    line->setContentsMargins(20, 0, 20, 10);
    line->setSpacing(8);
    chipArea_ = new ChipArea;
    line->addWidget(chipArea_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    resetButton_ = new FilledSymbolButton("xmark", 8, platform::ui::boldWeight, {20, 20}, listText("Reset Filters"));
    connect(resetButton_, &QAbstractButton::clicked, this, [this] { page_.resetFilters(); });
    buttons->addWidget(resetButton_);
    moreButton_ = new FilledSymbolButton("ellipsis", 11, platform::ui::mediumWeight, {28, 20}, listText("More Filters"));
    moreButton_->setObjectName("moreFiltersButton");
    // Only raises the flag on the page; refresh() sees it and creates the popover.
    connect(moreButton_, &QAbstractButton::clicked, this, [this] { page_.setShowingMoreFiltersPopover(true); });
    buttons->addSpacing(3);
    buttons->addWidget(moreButton_);
    buttons->addSpacing(3);
    line->addLayout(buttons);
    return chipBar_;
}

// The cast relies on showPopover(), which gives the popover a MoreFiltersPopoverWidget as its
// content. Null when there is no popover.
scoutlane::MoreFiltersPopoverWidget* AIProviderModelList::moreFilters() const {
    return popover_ ? static_cast<scoutlane::MoreFiltersPopoverWidget*>(popover_->content()) : nullptr;
}

// Equal chips keep their buttons, so a refresh caused by hovering or typing does not replace a
// button under the pointer. Any difference, even in one count or selection, rebuilds them all.
void AIProviderModelList::showChips(const std::vector<scoutlane::ModelFilterChip>& chips) {
    if (chips == shownChips_) return;
    shownChips_ = chips;
    for (auto* chip : chips_) {
        chip->hide();
        // This can run inside a chip's own click, when toggleFilter() leads to a refresh, so the
        // button must outlive its signal. Deletion waits for the event loop, and hide() removes
        // the button from view at once.
        chip->deleteLater();
    }
    chips_.clear();
    for (const auto& chip : chips) {
        auto* button = new FilterChipButton(chip);
        // The tag is copied into the handler because the loop variable refers to an element of the
        // caller's vector, which need not exist when the click comes.
        connect(button, &QAbstractButton::clicked, this, [this, tag = chip.tag] { page_.toggleFilter(tag); });
        chips_.push_back(button);
    }
    static_cast<ChipArea*>(chipArea_)->setChips(chips_);
}

void AIProviderModelList::refresh() {
    const auto configuration = page_.aiProviderConfiguration(id_);
    if (!configuration) return;
    const auto listing = page_.modelListing(*configuration);
    const auto& view = page_.view();
    // Leaves an equal text alone, so the cursor does not jump to the end while the user types in
    // the middle of the query.
    if (searchField_->text() != kit::qText(view.modelSearchQuery)) searchField_->setText(kit::qText(view.modelSearchQuery));
    static_cast<ClearSearchButton*>(clearButton_)->setPresent(listing.showsClearButton);
    chipBar_->setVisible(listing.showsChipBar);
    showChips(listing.chips);
    resetButton_->setVisible(listing.showsResetFilters);
    rows_->setItems(listing.items, listing.highlightTerms);
    // The two tests bring the popover in line with the page's flag: it is opened only if there is
    // none, and closed only if there is one, so repeated refreshes do not stack popovers.
    if (view.isShowingMoreFiltersPopover && !popover_) showPopover();
    if (!view.isShowingMoreFiltersPopover && popover_) popover_->close();
}

void AIProviderModelList::showPopover() {
    const auto configuration = page_.aiProviderConfiguration(id_);
    if (!configuration) return;
    // The callbacks capture the page and not this list, so they do not depend on the list's
    // lifetime, but the page must outlive the popover.
    auto* page = &page_;
    // The tags and discovered models are handed over as they stand on opening. The selected
    // filters go through a getter and a setter, so they are read from and written to the page
    // directly.
    scoutlane::MoreFiltersPopoverView content(page_.view().currentFilterTags, configuration->discoveredModels,
                                              {[page] { return page->view().selectedFilters; },
                                               [page](const std::set<std::string>& filters) { page->setSelectedFilters(filters); }});
    // Anchored to the ellipsis button. The pair of functions ties the popover to the page's flag,
    // so closing it from its own side can lower the flag and refresh() does not open it again.
    popover_ = new platform::ui::Popover(*moreButton_, platform::ui::Popover::Edge::bottom,
                                         {[page] { return page->view().isShowingMoreFiltersPopover; },
                                          [page](const bool& shown) { page->setShowingMoreFiltersPopover(shown); }});
    // The content is set before present(), so the popover has something to show when it appears.
    popover_->setContent(new scoutlane::MoreFiltersPopoverWidget(std::move(content), [] {}));
    popover_->present();
}

}  // namespace sonatrasettings
