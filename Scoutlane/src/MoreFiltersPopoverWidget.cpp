/*
 * Shows the filter popover as a title above a scrolling flow of tag chips. A click toggles the tag
 * in the view model, tells the owner through the callback and then rebuilds the chips, so what is
 * painted comes from a fresh chips() result. The measured height of the chips flows back into the
 * view model, which decides how tall the scroll area may be.
 */
#include <scoutlane/MoreFiltersPopoverWidget.h>

#include <scoutlane/FlowItemLayout.h>
#include <scoutlane/ReadSize.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace scoutlane {

namespace {

using platform::ui::FontSpec;

// One tag's toggle chip, a capsule with "tag (count)".
class TagChip final : public QToolButton {
public:
    TagChip(ModelFilterChip chip, QWidget* parent)
        : QToolButton(parent),
          chip_(std::move(chip)),
          text_(platform::ui::localized("%@ (%lld)", {chip_.tag, std::to_string(chip_.count)})) {
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
    }
    // Adds 8 on each side of the text and 3 above and below it. Rounding up keeps a fractional
    // text width from being clipped: 40.2 wide gives 57.
    QSize sizeHint() const override {
        const auto& measurer = platform::ui::TextMeasurer::shared();
        return {static_cast<int>(std::ceil(measurer.width(text_, font()) + 16)),
                static_cast<int>(std::ceil(measurer.lineHeight(font()) + 6))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        using platform::ui::SemanticColors::accent;
        using platform::ui::SemanticColors::primary;
        using platform::ui::SemanticColors::secondary;
        painter.fillPath(platform::ui::Paint::capsule(rect()), chip_.isSelected ? accent(*this) : primary(*this, 0.08));
        painter.setPen(chip_.isSelected ? QColor(Qt::white) : secondary(*this));
        painter.setFont(platform::ui::qFont(font()));
        painter.drawText(rect(), Qt::AlignCenter, QString::fromStdString(text_));
    }

private:
    static FontSpec font() { return FontSpec::system(11, platform::ui::mediumWeight); }

    ModelFilterChip chip_;
    std::string text_;
};

}  // namespace

// The order matters here: rebuild() uses scroll_, so the scroll area has to exist first, and
// resize() comes last because the size hint depends on the content that rebuild() put in.
MoreFiltersPopoverWidget::MoreFiltersPopoverWidget(MoreFiltersPopoverView view, std::function<void()> changed,
                                                   QWidget* parent)
    : QWidget(parent), view_(std::move(view)), changed_(std::move(changed)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(QString::fromStdString(platform::ui::localized("Filter Models")), this);
    title->setFont(platform::ui::qFont(FontSpec::system(13, platform::ui::boldWeight)));
    layout->addWidget(title);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll_);
    setMinimumWidth(320);
    setMaximumWidth(600);
    rebuild();
    resize(sizeHint());
}

// The width is fixed at the ideal one, and just the height follows the layout.
QSize MoreFiltersPopoverWidget::sizeHint() const { return {idealWidth, QWidget::sizeHint().height()}; }

// Replaces the whole chip area instead of updating chips in place, since a TagChip keeps the label
// and selection it was constructed with.
void MoreFiltersPopoverWidget::rebuild() {
    // The scroll area stretches its widget to the viewport, so the chips sit above a stretch in
    // it and are measured at their own height.
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    chips_ = new QWidget(area);
    auto* flow = new FlowItemLayout(6, chips_);
    flow->setContentsMargins(0, 2, 0, 2);
    for (const auto& chip : view_.chips()) {
        auto* button = new TagChip(chip, chips_);
        // The tag is captured by value because the loop's chip is gone by the time of a click. The
        // callback runs after the toggle, so the owner sees the new selection.
        connect(button, &QToolButton::clicked, this, [this, tag = chip.tag] {
            view_.toggle(tag);
            if (changed_) changed_();
            rebuild();
        });
        flow->addWidget(button);
    }
    column->addWidget(chips_);
    column->addStretch(1);
    // Attached before setWidget() lays the chips out, so that first resize is reported too. While
    // no height is known the scroll area keeps the one it has.
    readSize(*chips_, [this](QSizeF size) {
        view_.setContentHeight(size.height());
        if (const auto height = view_.scrollHeight()) scroll_->setFixedHeight(static_cast<int>(std::ceil(*height)));
    });
    // The old chips may hold the click that brought us here; the scroll area drops them later.
    if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
    // setWidget() deletes at once a widget that is still in place, which is why the old one is
    // taken out first. The scroll area owns the new one from here on.
    scroll_->setWidget(area);
}

}  // namespace scoutlane
