#include <scoutlane/ModelSearchPanelWidget.h>

#include <scoutlane/FlowItemLayout.h>
#include <scoutlane/MoreFiltersPopoverWidget.h>

#include "LocalizedFormat.h"

#include <platform/Scheduler.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace scoutlane {

namespace {

using platform::ui::FontSpec;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// A flat button that paints a filled shape, an optional icon and a text.
class PillButton final : public QToolButton {
public:
    PillButton(std::string text, FontSpec font, double radius, QWidget* parent)
        : QToolButton(parent), text_(std::move(text)), font_(std::move(font)), radius_(radius) {
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
    }
    void setLook(QColor fill, QColor textColor, std::optional<QColor> border = std::nullopt, double borderWidth = 1.8) {
        fill_ = fill;
        textColor_ = textColor;
        border_ = border;
        borderWidth_ = borderWidth;
        update();
    }
    void setIcon(std::string name, double size) {
        icon_ = std::move(name);
        iconSize_ = size;
    }
    void setLeadingSpace(QWidget* icon, double size) {
        leading_ = size;
        if (icon) {
            icon->setParent(this);
            icon->setGeometry(5, (sizeHint().height() - static_cast<int>(size)) / 2, static_cast<int>(size),
                              static_cast<int>(size));
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    void setPadding(double leading, double trailing, double height) {
        padLeading_ = leading;
        padTrailing_ = trailing;
        height_ = height;
    }
    QSize sizeHint() const override {
        const double textWidth = text_.empty() ? 0 : platform::ui::TextMeasurer::shared().width(text_, font_);
        const double content = leading_ + (leading_ > 0 && !text_.empty() ? 6 : 0) + textWidth + (icon_.empty() ? 0 : iconSize_);
        return {static_cast<int>(std::ceil(padLeading_ + content + padTrailing_)), static_cast<int>(height_)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        const auto shape = radius_ < 0 ? platform::ui::Paint::capsule(bounds) : platform::ui::Paint::roundedRect(bounds, radius_);
        painter.fillPath(shape, fill_);
        if (border_) platform::ui::Paint::strokeInside(painter, shape, *border_, borderWidth_);
        const double x = padLeading_ + leading_ + (leading_ > 0 ? 6 : 0);
        if (!icon_.empty()) {
            platform::ui::Icons::draw(painter, icon_, QRectF(x, (height() - iconSize_) / 2, iconSize_, iconSize_), textColor_,
                                      font_.weight);
        }
        if (!text_.empty()) {
            painter.setFont(platform::ui::qFont(font_));
            painter.setPen(textColor_);
            painter.drawText(QRectF(x, 0, width() - x - padTrailing_, height()), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(text_));
        }
    }

private:
    std::string text_;
    FontSpec font_;
    double radius_;
    QColor fill_ = Qt::transparent;
    QColor textColor_ = Qt::black;
    std::optional<QColor> border_;
    double borderWidth_ = 1.8;
    std::string icon_;
    double iconSize_ = 0;
    double leading_ = 0;
    double padLeading_ = 8;
    double padTrailing_ = 8;
    double height_ = 20;
};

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
        platform::ui::Icons::draw(painter, name_, rect(), palette().color(QPalette::PlaceholderText));
    }

private:
    std::string name_;
};

QColor primaryOf(const QWidget& widget) { return widget.palette().color(QPalette::WindowText); }
QColor secondaryOf(const QWidget& widget) { return widget.palette().color(QPalette::PlaceholderText); }
QColor accentOf(const QWidget& widget) { return widget.palette().color(QPalette::Highlight); }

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

    auto* searchRow = new QWidget(this);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setSpacing(8);
    search_ = new QLineEdit(searchRow);
    search_->setFrame(false);
    search_->setPlaceholderText(QString::fromStdString(platform::ui::localized("Search models...")));
    search_->setStyleSheet("QLineEdit { background: transparent; padding: 6px 6px 6px 30px; }");
    searchLayout->addWidget(search_, 1);
    auto* magnifier = new IconView("magnifyingglass", search_);
    magnifier->setGeometry(8, 7, 14, 14);
    auto* clear = new PillButton("", FontSpec::system(10, platform::ui::boldWeight), -1, searchRow);
    clear->setIcon("xmark", 10);
    clear->setPadding(7, 7, 24);
    clear->setLook(withAlpha(primaryOf(*this), 0.08), secondaryOf(*this));
    clear->setFixedSize(24, 24);
    clear_ = clear;
    searchLayout->addWidget(clear_);
    layout_->addWidget(searchRow);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        panel_.setSearchQuery(text.toStdString());
        refresh();
    });
    connect(clear_, &QToolButton::clicked, this, [this] { search_->clear(); });

    chips_ = new QWidget(this);
    layout_->addWidget(chips_);

    list_ = new ModelListWidget(panel_, [this] { refresh(); }, this);
    layout_->addWidget(list_, 1);

    auto* scrollToTop = new PillButton("", FontSpec::system(11, platform::ui::boldWeight), -1, this);
    scrollToTop->setIcon("arrow.up.to.line", 11);
    scrollToTop->setPadding(8.5, 8.5, 28);
    // The kit's translucent fill with a hairline stands for the glass button.
    scrollToTop->setLook(withAlpha(palette().color(QPalette::Window), 0.85), primaryOf(*this),
                         withAlpha(primaryOf(*this), 0.15), 0.5);
    scrollToTop->setFixedSize(28, 28);
    scrollToTop_ = scrollToTop;
    connect(scrollToTop_, &QToolButton::clicked, this, [this] {
        scrollValue_.set(list_->verticalScrollBar()->value());
        scrollValue_.animate(0, platform::ui::Animation::easeInOut(0.25));
    });
    refresh();
}

ModelSearchPanelWidget::ModelSearchPanelWidget(ModelSearchPanelInputs inputs, platform::UserDefaults& defaults,
                                               platform::Scheduler& scheduler, QWidget* parent)
    : ModelSearchPanelWidget(std::move(inputs), nullptr, defaults, scheduler, parent) {}

ModelSearchPanelWidget::~ModelSearchPanelWidget() = default;

QToolButton* ModelSearchPanelWidget::scrollToTopButton() const {
    return panel_.state().showScrollToTop ? scrollToTop_ : nullptr;
}

void ModelSearchPanelWidget::update(ModelSearchPanelInputs inputs) {
    applyScroll(panel_.update(std::move(inputs)));
    refresh();
}

void ModelSearchPanelWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    update(panel_.inputs());
}

void ModelSearchPanelWidget::applyScroll(const std::optional<ModelSearchPanelScroll>& scroll) {
    if (!scroll) return;
    if (!scroll->isFirstShown) {
        list_->scrollToKey(scroll->key);
        return;
    }
    QPointer<ModelSearchPanelWidget> self(this);
    scheduler_.after(std::chrono::milliseconds(scrollToTopDelayMs), [self, key = scroll->key] {
        if (self) self->list_->scrollToKey(key);
    });
}

void ModelSearchPanelWidget::refresh() {
    const auto rendering = panel_.render();
    header_->setVisible(rendering.showsHeader);
    layout_->itemAt(1)->widget()->layout()->setContentsMargins(16, static_cast<int>(rendering.searchRowTopPadding), 16, 10);
    clear_->setVisible(rendering.showsClearButton);
    rebuildHeader(rendering);
    rebuildChips(rendering);
    list_->setItems(rendering.listItems, rendering.highlightTerms);
    scrollToTop_->setVisible(panel_.state().showScrollToTop);
    placeScrollToTop();
}

void ModelSearchPanelWidget::rebuildHeader(const ModelSearchPanelRendering& rendering) {
    auto* layout = header_->layout();
    // A tab may be the sender of the click that brought us here: old ones go once it returns.
    while (QLayoutItem* item = layout->takeAt(0)) {
        retire(item->widget());
        delete item;
    }
    for (const auto& scope : rendering.visibleScopes) {
        const bool active = rendering.activeProviderID == scope.providerID;
        auto* tab = new PillButton(std::to_string(scope.modelCount), FontSpec::system(11, platform::ui::semiboldWeight), 8,
                                   header_);
        tab->setPadding(5, 8, 34);
        tab->setLeadingSpace(providerIcon_ ? providerIcon_(scope.providerID) : nullptr, 24);
        tab->setLook(active ? withAlpha(accentOf(*this), 0.14) : withAlpha(primaryOf(*this), 0.05),
                     active ? primaryOf(*this) : secondaryOf(*this),
                     active ? std::optional(withAlpha(accentOf(*this), 0.6)) : std::nullopt);
        tab->setToolTip(QString::fromStdString(
            detail::localizedFormat("%@ (%lld models)", {scope.displayName, std::to_string(scope.modelCount)})));
        tab->setObjectName(QString::fromStdString(scope.providerID));
        connect(tab, &QToolButton::clicked, this, [this, id = scope.providerID] {
            panel_.chooseProvider(id);
            refresh();
        });
        layout->addWidget(tab);
    }
}

void ModelSearchPanelWidget::rebuildChips(const ModelSearchPanelRendering& rendering) {
    delete chips_->layout();
    for (auto* child : chips_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) retire(child);
    chips_->setVisible(rendering.showsChipRow);
    if (!rendering.showsChipRow) return;
    auto* row = new QHBoxLayout(chips_);
    row->setContentsMargins(16, 0, 16, 10);
    row->setSpacing(8);
    auto* chipArea = new QWidget(chips_);
    auto* fitting = new FittingRowItemLayout(6, chipArea);
    for (const auto& chip : rendering.chipOrder) {
        auto* button = new PillButton(detail::localizedFormat("%@ (%lld)", {chip.tag, std::to_string(chip.count)}),
                                      FontSpec::system(11, platform::ui::mediumWeight), -1, chipArea);
        button->setLook(chip.isSelected ? accentOf(*this) : withAlpha(primaryOf(*this), 0.08),
                        chip.isSelected ? QColor(Qt::white) : secondaryOf(*this));
        connect(button, &QToolButton::clicked, this, [this, tag = chip.tag] {
            panel_.toggleFilter(tag);
            refresh();
        });
        fitting->addWidget(button);
    }
    row->addWidget(chipArea, 1);
    if (rendering.showsResetFilters) {
        auto* reset = new PillButton("", FontSpec::system(8, platform::ui::boldWeight), -1, chips_);
        reset->setIcon("xmark", 8);
        reset->setPadding(6, 6, 20);
        reset->setLook(withAlpha(primaryOf(*this), 0.08), secondaryOf(*this));
        reset->setToolTip(QString::fromStdString(platform::ui::localized("Reset Filters")));
        connect(reset, &QToolButton::clicked, this, [this] {
            panel_.resetFilters();
            refresh();
        });
        row->addWidget(reset);
    }
    auto* more = new PillButton("", FontSpec::system(11, platform::ui::mediumWeight), -1, chips_);
    more->setIcon("ellipsis", 11);
    more->setLook(withAlpha(primaryOf(*this), 0.08), secondaryOf(*this));
    more->setToolTip(QString::fromStdString(platform::ui::localized("More Filters")));
    connect(more, &QToolButton::clicked, this, [this, more] { showMoreFilters(*more); });
    row->addWidget(more);
}

void ModelSearchPanelWidget::showMoreFilters(QWidget& anchor) {
    panel_.setShowingMoreFilters(true);
    auto* popup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    moreFilters_ = new MoreFiltersPopoverWidget(panel_.moreFiltersPopover(panel_.render()), [this] { refresh(); }, popup);
    layout->addWidget(moreFilters_);
    connect(popup, &QObject::destroyed, this, [this] { panel_.setShowingMoreFilters(false); });
    popup->adjustSize();
    const QPoint below = anchor.mapToGlobal(QPoint(anchor.width() / 2, anchor.height()));
    popup->move(below.x() - popup->width() / 2, below.y());
    popup->show();
}

void ModelSearchPanelWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeScrollToTop();
}

void ModelSearchPanelWidget::placeScrollToTop() {
    scrollToTop_->move(width() - 16 - scrollToTop_->width(), height() - 16 - scrollToTop_->height());
    scrollToTop_->raise();
}

}  // namespace scoutlane
