/*
 * Puts the search panel on screen and feeds user input back into it. Clicks and typing change
 * panel_ and then call refresh, which takes a new rendering and brings the header tabs, chips,
 * list and buttons in line with it. Tabs and chips are rebuilt when their data differs from what
 * was last built, while the other buttons stay and change their look or presence. Scrolling to the
 * selection is handled apart from this, once the list has its new items.
 */
#include <scoutlane/ModelSearchPanelWidget.h>

#include <scoutlane/FlowItemLayout.h>
#include <scoutlane/MoreFiltersPopoverWidget.h>

#include "PillButton.h"

#include <platform/Scheduler.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Popover.h>
#include <platform/ui/SemanticColors.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace scoutlane {

namespace {

using platform::ui::FontSpec;
using platform::ui::SemanticColors::accent;
using platform::ui::SemanticColors::primary;
using platform::ui::SemanticColors::secondary;

// Deletion waits for the event loop, so a widget whose signal is still being handled stays alive
// until its handler returns. Null is accepted.
void retire(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

// A kit icon in the secondary colour, letting clicks through.
class IconView final : public QWidget {
public:
    IconView(std::string name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        platform::ui::Icons::draw(painter, name_, rect(), secondary(*this));
    }

private:
    std::string name_;
};

QString panelText(std::string_view key, const std::vector<std::string>& arguments = {}) {
    return QString::fromStdString(platform::ui::localized(key, arguments));
}

}  // namespace

ModelSearchPanelWidget::ModelSearchPanelWidget(ModelSearchPanelInputs inputs, ProviderIconFunction providerIcon,
                                               platform::UserDefaults& defaults, platform::Scheduler& scheduler,
                                               QWidget* parent)
    : QWidget(parent),
      panel_(std::move(inputs), defaults),
      providerIcon_(std::move(providerIcon)),
      scheduler_(scheduler),
      scrollValue_(0, [this](const double& value) { list_->verticalScrollBar()->setValue(static_cast<int>(std::lround(value))); }) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    header_ = new QWidget(this);
    header_->setLayout(new FlowItemLayout(6));
    header_->setContentsMargins(16, 12, 16, 8);
    layout_->addWidget(header_);
    // The build calls add to layout_ as they go, so their order is the order on screen: header,
    // search row, chips, list.
    buildSearchRow();
    buildChipRow();
    list_ = new ModelListWidget(panel_, [this] { refresh(); }, this);
    layout_->addWidget(list_, 1);
    buildScrollToTop();
    restyle();
    // Touches widgets from all the steps above, so it comes last.
    refresh();
}

ModelSearchPanelWidget::ModelSearchPanelWidget(ModelSearchPanelInputs inputs, platform::UserDefaults& defaults,
                                               platform::Scheduler& scheduler, QWidget* parent)
    : ModelSearchPanelWidget(std::move(inputs), nullptr, defaults, scheduler, parent) {}

ModelSearchPanelWidget::~ModelSearchPanelWidget() = default;

void ModelSearchPanelWidget::buildSearchRow() {
    auto* searchRow = new QWidget(this);
    searchLayout_ = new QHBoxLayout(searchRow);
    searchLayout_->setSpacing(8);
    search_ = new QLineEdit(searchRow);
    search_->setFrame(false);
    search_->setPlaceholderText(panelText("Search models..."));
    searchLayout_->addWidget(search_, 1);
    // Lies on the line edit itself, from 8 to 22 across, inside the 30 that restyle keeps free at
    // the left of the text.
    auto* magnifier = new IconView("magnifyingglass", search_);
    magnifier->setGeometry(8, 7, 14, 14);
    clear_ = new PillButton("", FontSpec::system(10, platform::ui::boldWeight), -1, searchRow);
    clear_->setIcon("xmark", 10);
    clear_->setPadding(7, 7, 24);
    clear_->setFixedSize(24, 24);
    clear_->setAbsent();
    searchLayout_->addWidget(clear_);
    layout_->addWidget(searchRow);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& query) {
        panel_.setSearchQuery(query.toStdString());
        refresh();
    });
    // Clearing the text fires textChanged, which passes the empty query on and refreshes, so
    // nothing else is needed here.
    connect(clear_, &QToolButton::clicked, this, [this] { search_->clear(); });
}

void ModelSearchPanelWidget::buildChipRow() {
    chips_ = new QWidget(this);
    auto* row = new QHBoxLayout(chips_);
    row->setContentsMargins(16, 0, 16, 10);
    row->setSpacing(8);
    chipArea_ = new QWidget(chips_);
    new FittingRowItemLayout(6, chipArea_);
    row->addWidget(chipArea_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    reset_ = new PillButton("", FontSpec::system(8, platform::ui::boldWeight), -1, chips_);
    reset_->setIcon("xmark", 8);
    reset_->setPadding(6, 6, 20);
    reset_->setToolTip(panelText("Reset Filters"));
    connect(reset_, &QToolButton::clicked, this, [this] {
        panel_.resetFilters();
        refresh();
    });
    buttons->addWidget(reset_);
    more_ = new PillButton("", FontSpec::system(11, platform::ui::mediumWeight), -1, chips_);
    more_->setIcon("ellipsis", 11);
    more_->setToolTip(panelText("More Filters"));
    connect(more_, &QToolButton::clicked, this, [this] { showMoreFilters(); });
    buttons->addSpacing(3);
    buttons->addWidget(more_);
    buttons->addSpacing(3);
    row->addLayout(buttons);
    layout_->addWidget(chips_);
}

// Stays out of layout_ and floats over the list, so placeScrollToTop has to position it.
void ModelSearchPanelWidget::buildScrollToTop() {
    scrollToTop_ = new PillButton("", FontSpec::system(11, platform::ui::boldWeight), -1, this);
    scrollToTop_->setIcon("arrow.up.to.line", 11);
    scrollToTop_->setPadding(8.5, 8.5, 28);
    scrollToTop_->setFixedSize(28, 28);
    scrollToTop_->setAbsent();
    connect(scrollToTop_, &QToolButton::clicked, this, [this] {
        // Takes up the bar's present value first, since the wheel may have moved it; otherwise the
        // animation would start from its own last value and jump.
        scrollValue_.set(list_->verticalScrollBar()->value());
        scrollValue_.animate(0, platform::ui::Animation::easeInOut(scrollToTopSeconds));
    });
}

// The looks of the buttons that stay, from the palette in effect.
void ModelSearchPanelWidget::restyle() {
    const QColor field = primary(*this, 0.04);
    search_->setStyleSheet(QString("QLineEdit { background: rgba(%1, %2, %3, %4); border-radius: 6px; "
                                   "padding: 6px 6px 6px 30px; }")
                               .arg(field.red())
                               .arg(field.green())
                               .arg(field.blue())
                               .arg(field.alphaF()));
    clear_->setLook(primary(*this, 0.08), secondary(*this));
    reset_->setLook(primary(*this, 0.08), secondary(*this));
    more_->setLook(primary(*this, 0.08), secondary(*this));
    // The kit's translucent fill with a hairline stands for the glass button.
    QColor glass = palette().color(QPalette::Window);
    glass.setAlphaF(0.85f);
    scrollToTop_->setLook(glass, primary(*this), primary(*this, 0.15), 0.5);
}

// Follows the panel's state, so it is null as soon as the button is due to go, even though the
// widget itself still exists.
QToolButton* ModelSearchPanelWidget::scrollToTopButton() const {
    return panel_.state().showScrollToTop ? scrollToTop_ : nullptr;
}

double ModelSearchPanelWidget::clearButtonPresence() const { return clear_->presence(); }

double ModelSearchPanelWidget::scrollToTopPresence() const { return scrollToTop_->presence(); }

QToolButton& ModelSearchPanelWidget::moreFiltersButton() const { return *more_; }

void ModelSearchPanelWidget::update(ModelSearchPanelInputs inputs) {
    const auto scroll = panel_.update(std::move(inputs));
    refresh();
    // The list must hold the new items before a key can be looked up in it, hence refresh first.
    applyScroll(scroll);
}

void ModelSearchPanelWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // Passes the panel its own inputs, which runs its first-time set-up if no update has come
    // before: provider, favourites and the scroll to the selection.
    update(panel_.inputs());
}

void ModelSearchPanelWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    restyle();
    // Tabs and chips carry their colours from when they were built. Forgetting what was built
    // makes refresh build them anew; with equal data it would keep the old colours.
    builtHeader_.reset();
    builtChips_.reset();
    refresh();
}

void ModelSearchPanelWidget::applyScroll(const std::optional<ModelSearchPanelScroll>& scroll) {
    if (!scroll) return;
    if (!scroll->isFirstShown) {
        // Without a target the list stays where it is; otherwise it glides there from the bar's
        // present value.
        if (const auto target = list_->scrollValueCentring(scroll->key)) {
            scrollValue_.set(list_->verticalScrollBar()->value());
            scrollValue_.animate(*target, platform::ui::Animation::spring());
        }
        return;
    }
    // The widget may be destroyed before the delay is over; the QPointer is then null and the call
    // does nothing.
    QPointer<ModelSearchPanelWidget> self(this);
    scheduler_.after(std::chrono::milliseconds(scrollToSelectionDelayMs), [self, key = scroll->key] {
        if (self) self->list_->scrollToKey(key);
    });
}

void ModelSearchPanelWidget::refresh() {
    const auto rendering = panel_.render();
    header_->setVisible(rendering.showsHeader);
    searchLayout_->setContentsMargins(16, static_cast<int>(rendering.searchRowTopPadding), 16, 10);
    clear_->setPresent(rendering.showsClearButton);
    rebuildHeader(rendering);
    rebuildChips(rendering);
    list_->setItems(rendering.listItems, rendering.highlightTerms);
    scrollToTop_->setPresent(panel_.state().showScrollToTop);
    placeScrollToTop();
}

void ModelSearchPanelWidget::rebuildHeader(const ModelSearchPanelRendering& rendering) {
    BuiltHeader wanted{rendering.visibleScopes, rendering.activeProviderID};
    // Typing leaves the scopes and the active provider as they are, so the tabs survive it with
    // their hover and focus.
    if (builtHeader_ == wanted) return;
    builtHeader_ = std::move(wanted);
    auto* layout = header_->layout();
    // A tab may be the sender of the click that brought us here: old ones go once it returns.
    while (QLayoutItem* item = layout->takeAt(0)) {
        retire(item->widget());
        // takeAt hands the layout item over, so it is deleted here; its widget is a separate
        // object and goes through retire.
        delete item;
    }
    for (const auto& scope : rendering.visibleScopes) {
        const bool active = rendering.activeProviderID == scope.providerID;
        auto* tab = new PillButton(platform::ui::localized("%lld", {std::to_string(scope.modelCount)}),
                                   FontSpec::system(11, platform::ui::semiboldWeight), 8, header_);
        tab->setPadding(5, 8, 34);
        // providerIcon_ may be empty, as the shorter constructor passes nullptr, and the tab then
        // gets a null icon.
        tab->setLeadingSpace(providerIcon_ ? providerIcon_(scope.providerID) : nullptr, 24);
        tab->setLook(active ? accent(*this, 0.14) : primary(*this, 0.05), active ? primary(*this) : secondary(*this),
                     active ? std::optional(accent(*this, 0.6)) : std::nullopt);
        tab->setToolTip(panelText("%@ (%lld models)", {scope.displayName, std::to_string(scope.modelCount)}));
        tab->setObjectName(QString::fromStdString(scope.providerID));
        // The ID is copied because scope belongs to a rendering that is gone by the time of the
        // click.
        connect(tab, &QToolButton::clicked, this, [this, id = scope.providerID] {
            panel_.chooseProvider(id);
            refresh();
        });
        layout->addWidget(tab);
    }
}

void ModelSearchPanelWidget::rebuildChips(const ModelSearchPanelRendering& rendering) {
    // Both flags are set before the early return, so they are right even when the chip order is
    // unchanged, as when the row stays hidden.
    chips_->setVisible(rendering.showsChipRow);
    reset_->setVisible(rendering.showsResetFilters);
    if (builtChips_ == rendering.chipOrder) return;
    builtChips_ = rendering.chipOrder;
    auto* fitting = chipArea_->layout();
    // A chip may be the sender of the current click, so it too is retired and not deleted on the
    // spot.
    while (QLayoutItem* item = fitting->takeAt(0)) {
        retire(item->widget());
        delete item;
    }
    for (const auto& chip : rendering.chipOrder) {
        auto* button = new PillButton(platform::ui::localized("%@ (%lld)", {chip.tag, std::to_string(chip.count)}),
                                      FontSpec::system(11, platform::ui::mediumWeight), -1, chipArea_);
        button->setLook(chip.isSelected ? accent(*this) : primary(*this, 0.08),
                        chip.isSelected ? QColor(Qt::white) : secondary(*this));
        button->setObjectName(QString::fromStdString(chip.tag));
        connect(button, &QToolButton::clicked, this, [this, tag = chip.tag] {
            panel_.toggleFilter(tag);
            refresh();
        });
        fitting->addWidget(button);
    }
}

void ModelSearchPanelWidget::showMoreFilters() {
    if (moreFiltersPopover_) moreFiltersPopover_->close();
    // Comes after closing the old popover, whose binding can write to the same flag.
    panel_.setShowingMoreFilters(true);
    moreFiltersPopover_ = new platform::ui::Popover(
        *more_, platform::ui::Popover::Edge::bottom,
        {[this] { return panel_.state().isShowingMoreFiltersPopover; },
         [this](const bool& showing) { panel_.setShowingMoreFilters(showing); }});
    // Rendered afresh, so the popover starts from the present tags and models. The callback lets
    // its filter changes show in the chips and the list.
    moreFilters_ = new MoreFiltersPopoverWidget(panel_.moreFiltersPopover(panel_.render()), [this] { refresh(); });
    moreFiltersPopover_->setContent(moreFilters_);
    moreFiltersPopover_->present();
}

void ModelSearchPanelWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeScrollToTop();
}

void ModelSearchPanelWidget::placeScrollToTop() {
    // Keeps 16 from the right and bottom: the 28-wide button in a panel of 400 by 600 sits at 356,
    // 556. raise keeps it above its siblings, the list among them.
    scrollToTop_->move(width() - 16 - scrollToTop_->width(), height() - 16 - scrollToTop_->height());
    scrollToTop_->raise();
}

}  // namespace scoutlane
