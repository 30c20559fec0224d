/*
 * Shows a transcription result, as text or as a list of options, with confirm, copy and dismiss
 * buttons, in a centred card or in an island that grows from the top edge. build() makes the
 * widgets once; layOut() places them and runs again on a resize, on new content and as the
 * island's size animates. Layout, painting and the button handlers all read content_, so
 * setContent() can swap the data and keep the widgets. islandSize_ drives both the mask on body_
 * and the painted shape, which keeps the two in step.
 */
#include <mireluneoverlays/TranscriptionResultOverlayView.h>

#include <mireluneoverlays/OverlayButton.h>
#include <mireluneoverlays/OverlayPanelBackground.h>
#include <mireluneoverlays/TranscriptionResultCopyButton.h>
#include <mireluneoverlays/TranscriptionResultOptionRow.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

namespace resultLayout = TranscriptionResultOverlayLayout;
namespace paint = platform::ui::Paint;
using platform::ui::Animation;
using platform::ui::FontSpec;

constexpr double resultButtonSpacing = 12;
// Gap between the text column on the left and the button column on the right.
constexpr double islandColumnSpacing = 12;
constexpr double islandSidePadding = 16;
constexpr double islandBottomPadding = 12;
// Least distance between the notch's height and the title, used when tall content pushes the title
// up.
constexpr double islandTopGap = 10;
constexpr double islandRightSpacing = 8;
constexpr double islandLeftSpacing = 6;
// Space above the first row. Both layouts and rowTop() start counting from it, so they have to
// keep using the same value.
constexpr double resultListPadding = 2;
// One shadow serves both styles; paintEvent() passes it either the card's outline or the island's.
const platform::ui::Shadow cardShadow{paint::black(0.22), 14, QPointF(0, 6)};

Animation islandSpring() { return Animation::spring(0.28, 0.68); }

// The island's close sign.
class IslandCloseButton final : public QAbstractButton {
public:
    IslandCloseButton(double size, QWidget* parent) : QAbstractButton(parent), size_(size) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName("Close");
        // A fractional size is rounded up, so 13.5 gives a 14 by 14 widget and the sign isn't cut
        // at the edge.
        resize(int(std::ceil(size_)), int(std::ceil(size_)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        platform::ui::Icons::draw(painter, "xmark.circle.fill", QRectF(rect()), paint::white());
    }

private:
    double size_;
};

// Makes a scroll area that draws no background and leaves the size of its inner widget to the
// layout code.
QScrollArea* transparentScrollArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With this off, the area never sizes its inner widget to the viewport, so both layouts must
    // resize that widget themselves to get the right scroll range.
    area->setWidgetResizable(false);
    area->setAutoFillBackground(false);
    // The viewport is a widget of its own with its own fill, so clearing the flag on the area
    // alone would not be enough.
    area->viewport()->setAutoFillBackground(false);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

QSize hint(const QWidget* widget) { return widget->sizeHint(); }

}  // namespace

// The initialisers read the member content_, since the parameter has been moved from by then;
// content_ must therefore be declared before islandSize_. The island starts at its closed size and
// stays there until the first showEvent().
TranscriptionResultOverlayView::TranscriptionResultOverlayView(TranscriptionResultOverlayContent content, TranscriptionResultOverlayActions actions,
                                                               QWidget* parent)
    : QWidget(parent),
      content_(std::move(content)),
      actions_(std::move(actions)),
      islandSize_(QSizeF(content_.closedIslandSize().width, content_.closedIslandSize().height), [this](const QSizeF&) { layOut(); }),
      listScroll_(0, [this](const double& value) {
          // The scroll bar takes whole numbers, so an animated 41.6 becomes 42. The null test
          // covers content shown as text, where there is no list.
          if (optionsList_) optionsList_->verticalScrollBar()->setValue(int(std::lround(value)));
      }) {
    setAttribute(Qt::WA_TranslucentBackground);
    build();
}

// Runs once, from the constructor. The style and the choice between list and text are settled
// here, and later layouts rely on the widgets that result.
void TranscriptionResultOverlayView::build() {
    const bool island = content_.isDynamicIsland();
    QWidget* host = this;
    if (island) {
        // The island's widgets all hang from body_, so a single mask on it reveals them together.
        // In the card style body_ stays null and the view itself is the host.
        body_ = new QWidget(this);
        host = body_;
        title_ = new QLabel(QString::fromStdString(content_.strings.title), host);
        title_->setFont(platform::ui::qFont(FontSpec::system(resultLayout::dynamicIslandTitleFontSize(content_.panelFontSize), platform::ui::semiboldWeight)));
        // HexArgb keeps the alpha in the colour string; the plain name() would drop it and give
        // solid white.
        title_->setStyleSheet(QString("color: %1").arg(paint::white(0.85).name(QColor::HexArgb)));
        dismissButton_ = new IslandCloseButton(content_.panelFontSize, host);
    } else {
        OverlayPanelBackgroundStyle style;
        style.cornerRadius = resultLayout::cornerRadius;
        style.strokeColor = paint::white(0.16);
        if (content_.overlayBackground() == TranscriptionResultOverlayContent::Background::liquidGradient) {
            style.kind = OverlayPanelBackgroundStyle::Kind::liquidGradient;
            style.look.variant = 19;
        } else {
            // Black 36 % over the ultra-thin material, as one fill.
            style.material = paint::black(1 - (1 - paint::ultraThinMaterialOpacity) * (1 - 0.36));
        }
        // Made before its sibling widgets, because Qt stacks later children on top; made after
        // them it would cover the buttons and the list.
        background_ = new OverlayPanelBackground(style, this);
        dismissButton_ = new OverlayButton(platform::ui::localized("Cancel"), {false, content_.buttonFontSize()}, host);
    }
    // This is empty when the presentation has no choices. The dereference below relies on
    // hasOptions() being true only when there are some.
    const auto options = content_.presentation.options();
    if (resultLayout::hasOptions(content_.presentation))
        buildOptionsList(*options);
    else
        buildTextBlock();
    confirmButton_ = new OverlayButton(content_.confirmTitle(), {true, content_.buttonFontSize()}, host);
    copyButton_ = new TranscriptionResultCopyButton(content_.strings.copyButton, content_.strings.copiedButton, content_.buttonFontSize(),
                                                    content_.resolvedText(), actions_.onCopy, actions_.onDismiss, host);
    // The text is resolved at the moment of the click, so it reflects the latest setContent(). The
    // copy button is handed its text up front instead, which is why setContent() has to pass it
    // the new one.
    connect(confirmButton_, &QAbstractButton::clicked, this, [this] {
        if (actions_.onConfirm) actions_.onConfirm(content_.resolvedText());
    });
    connect(dismissButton_, &QAbstractButton::clicked, this, [this] {
        if (actions_.onDismiss) actions_.onDismiss();
    });
    // Has to come last, as the layout dereferences all three buttons and the list or text block.
    layOut();
}

// Picks its parent by testing body_, so build() must have created the island body first.
void TranscriptionResultOverlayView::buildOptionsList(const std::vector<std::string>& options) {
    QWidget* host = body_ ? body_ : this;
    optionsList_ = transparentScrollArea(host);
    optionsList_->setVerticalScrollBarPolicy(content_.showsOptionScrollIndicators() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Has no parent until setWidget() hands it to the scroll area, which then owns it. The rows
    // are its children and are destroyed with it.
    auto* rows = new QWidget;
    const auto look = content_.optionRowLook();
    // A row's handler reports its option's id through the action and leaves selectedOptionIndex
    // alone; the rows learn of a new selection in setContent(). The id is captured by value
    // because the loop variable is gone by the time of a click.
    for (const auto& option : TranscriptionResultOverlayContent::indexedOptions(options)) {
        rows_.push_back(new TranscriptionResultOptionRow(option.text, option.id == content_.selectedOptionIndex, look,
                                                         [this, id = option.id] {
                                                             if (actions_.selectedOptionIndex.set) actions_.selectedOptionIndex.set(id);
                                                         },
                                                         rows));
    }
    optionsList_->setWidget(rows);
    // The scroll area fills what it holds; the card shows through instead.
    rows->setAutoFillBackground(false);
}

void TranscriptionResultOverlayView::buildTextBlock() {
    QWidget* host = body_ ? body_ : this;
    textBlock_ = transparentScrollArea(host);
    textBlock_->setVerticalScrollBarPolicy(content_.showsTextScrollIndicators() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    auto* text = new QLabel(QString::fromStdString(content_.presentation.text));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(platform::ui::qFont(FontSpec::system(content_.textBlock().fontSize)));
    text->setStyleSheet(QString("color: %1; background: transparent").arg(paint::white(content_.isDynamicIsland() ? 1 : 0.92).name(QColor::HexArgb)));
    textBlock_->setWidget(text);
    // setWidget() turns this fill on, so it can only be cleared after that call.
    text->setAutoFillBackground(false);
}

// Swaps the data without rebuilding any widgets. The new content must keep the style build() saw,
// and at least as many options as there are rows, because the layout indexes the options by row.
void TranscriptionResultOverlayView::setContent(TranscriptionResultOverlayContent content) {
    // Has to be worked out before content_ is overwritten, or the old index would be lost.
    const bool selectionMoved = content.selectedOptionIndex != content_.selectedOptionIndex;
    content_ = std::move(content);
    if (title_) title_->setText(QString::fromStdString(content_.strings.title));
    copyButton_->setTexts(content_.strings.copyButton, content_.strings.copiedButton, content_.resolvedText());
    for (std::size_t index = 0; index < rows_.size(); ++index) rows_[index]->setSelected(std::int64_t(index) == content_.selectedOptionIndex);
    layOut();
    // Comes after layOut(), since the scroll target depends on the row heights and scroll range of
    // the new content.
    if (selectionMoved) scrollToSelection();
}

// Adds up the heights and gaps of the rows above. With rows 20 and 30 high and a spacing of 4,
// rowTop(2) is 2 + 20 + 4 + 30 + 4 = 60. rowTop(0) is just the padding.
double TranscriptionResultOverlayView::rowTop(std::size_t index) const {
    const auto list = content_.optionList();
    // options() builds a new vector on each call, so it is fetched once, ahead of the loop.
    const auto options = *content_.presentation.options();
    double top = resultListPadding;
    for (std::size_t row = 0; row < index; ++row) top += resultLayout::optionRowHeight(list, options[row]) + list.rowSpacing;
    return top;
}

// Does nothing for a text result, a negative index or an index past the last row.
void TranscriptionResultOverlayView::scrollToSelection() {
    if (!optionsList_ || content_.selectedOptionIndex < 0 || content_.selectedOptionIndex >= std::int64_t(rows_.size())) return;
    const auto index = std::size_t(content_.selectedOptionIndex);
    const double centre = rowTop(index) + rows_[index]->height() / 2.0;
    QScrollBar* bar = optionsList_->verticalScrollBar();
    // Aims to put the row's centre in the middle of the viewport, within the bar's range. A centre
    // at 110 in a viewport 80 high asks for 70; if the bar ends at 50, the target is 50.
    const double target = std::clamp(centre - optionsList_->viewport()->height() / 2.0, double(bar->minimum()), double(bar->maximum()));
    // Starts from where the bar is now. The user may have scrolled since the last animation, and
    // the list would otherwise jump back first.
    listScroll_.set(bar->value());
    listScroll_.animate(target, Animation::easeOut(0.15));
}

void TranscriptionResultOverlayView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show opens the island; hiding and showing the view again doesn't replay it.
    if (animateIn_) return;
    animateIn_ = true;
    const auto open = content_.openIslandSize();
    if (content_.isDynamicIsland()) islandSize_.animate(QSizeF(open.width, open.height), islandSpring());
}

void TranscriptionResultOverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void TranscriptionResultOverlayView::layOut() {
    if (content_.isDynamicIsland())
        layOutIsland();
    else
        layOutRegular();
    // The shadow and the island's shape are painted by this view, so they need a repaint even when
    // no child widget has moved.
    update();
}

// Centres the card in the view and limits its height so that the shadow margin stays free above
// and below. The locals hide width() and height(), hence the explicit this->.
QRectF TranscriptionResultOverlayView::regularCardRect() const {
    const double width = content_.regularOverlayWidth() + 2 * resultLayout::cardPadding;
    const double body = resultLayout::regularBodyHeight(content_.presentation, content_.panelFontSize, content_.regularOverlayWidth(), content_.targetScreen);
    const double height = std::min(body, std::max(this->height() - 2 * resultLayout::shadowMargin, 0.0));
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

void TranscriptionResultOverlayView::layOutRegular() {
    const QRectF card = regularCardRect();
    background_->setGeometry(card.toRect());
    const double left = card.left() + resultLayout::cardPadding;
    const double columnWidth = content_.regularOverlayWidth();
    const double buttonHeight = resultLayout::buttonHeight(content_.buttonFontSize());
    // The buttons are fixed to the card's bottom edge and the content gets what is left above
    // them, so a card cut short by the window shrinks the content and not the buttons.
    const double buttonsTop = card.bottom() - resultLayout::cardPadding - buttonHeight;
    const double contentTop = card.top() + resultLayout::cardPadding;
    const double contentHeight = std::max(buttonsTop - resultLayout::contentSpacing - contentTop, 0.0);
    if (optionsList_) {
        // The list takes its own height if that fits. A list of 200 with 144 left is shown 144
        // high and scrolls.
        optionsList_->setGeometry(QRectF(left, contentTop, columnWidth, std::min(content_.optionListHeight(), contentHeight)).toRect());
        double y = resultListPadding;
        const auto list = content_.optionList();
        const auto options = *content_.presentation.options();
        for (std::size_t index = 0; index < rows_.size(); ++index) {
            const double rowHeight = resultLayout::optionRowHeight(list, options[index]);
            rows_[index]->setGeometry(QRectF(resultListPadding, y, columnWidth - 2 * resultListPadding, rowHeight).toRect());
            y += rowHeight + list.rowSpacing;
        }
        // The inner widget gets its full height, not the visible one; the difference between them
        // is what can be scrolled.
        optionsList_->widget()->resize(int(columnWidth), int(std::ceil(content_.estimatedOptionListHeight())));
    }
    if (textBlock_) {
        textBlock_->setGeometry(QRectF(left, contentTop, columnWidth, std::min(content_.textBlockHeight(), contentHeight)).toRect());
        const auto block = content_.textBlock();
        textBlock_->widget()->resize(int(columnWidth), int(std::ceil(resultLayout::measuredTextHeight(block, content_.presentation.text))));
    }
    // Only the widths come from the size hints. The height is the shared button height, so the
    // three buttons line up.
    const QSize confirm = hint(confirmButton_), copy = hint(copyButton_), cancel = hint(dismissButton_);
    confirmButton_->setGeometry(QRectF(left, buttonsTop, confirm.width(), buttonHeight).toRect());
    copyButton_->setGeometry(QRectF(left + confirm.width() + resultButtonSpacing, buttonsTop, copy.width(), buttonHeight).toRect());
    dismissButton_->setGeometry(QRectF(left + columnWidth - cancel.width(), buttonsTop, cancel.width(), buttonHeight).toRect());
}

// The island's present outline in this view's coordinates: centred across and fixed to the top
// edge, so it grows sideways and downwards.
QRectF TranscriptionResultOverlayView::islandShapeRect() const {
    const QSizeF size = islandSize_.value();
    return {(width() - size.width()) / 2, 0, size.width(), size.height()};
}

// The body stays where the open card puts it and is revealed through the growing shape. Rows and
// text are measured at the column's real width, so nothing the card shows is cut.
void TranscriptionResultOverlayView::layOutIsland() {
    const auto open = content_.openIslandSize();
    body_->setGeometry(QRectF((width() - open.width) / 2, 0, open.width, open.height).toRect());
    // The mask is in body_'s coordinates, hence the shift by its x, which must be read after
    // setGeometry(). Both start at y 0, so no vertical shift is needed.
    body_->setMask(QRegion(paint::unevenRoundedRect(islandShapeRect().translated(-body_->x(), 0), 0, 0, resultLayout::cornerRadius,
                                                    resultLayout::cornerRadius)
                               .toFillPolygon()
                               .toPolygon()));

    const double fontSize = content_.panelFontSize;
    const double buttonHeight = resultLayout::buttonHeight(content_.buttonFontSize());
    // The right column is stacked upwards from here. With bottom at 148, buttons 28 high and a
    // font size of 14, confirm starts at 120, copy at 84 and the close sign at 62, with gaps of 8.
    const double bottom = open.height - islandBottomPadding;
    const double right = open.width - islandSidePadding;
    const QSize copy = hint(copyButton_), confirm = hint(confirmButton_);
    // The column is as wide as its widest member; fontSize stands for the close sign, which is a
    // square of that side.
    const double rightWidth = std::max({double(copy.width()), double(confirm.width()), fontSize});
    confirmButton_->setGeometry(QRectF(right - confirm.width(), bottom - buttonHeight, confirm.width(), buttonHeight).toRect());
    copyButton_->setGeometry(QRectF(right - copy.width(), bottom - 2 * buttonHeight - islandRightSpacing, copy.width(), buttonHeight).toRect());
    dismissButton_->setGeometry(
        QRectF(right - fontSize, bottom - 2 * buttonHeight - 2 * islandRightSpacing - fontSize, fontSize, fontSize).toRect());

    const double left = islandSidePadding;
    // What remains for text. An island 400 wide with a right column of 90 leaves 384 - 90 - 12 -
    // 16 = 266; a very narrow one gives 0, never a negative width.
    const double columnWidth = std::max(right - rightWidth - islandColumnSpacing - left, 0.0);
    const double titleHeight = std::ceil(platform::ui::TextMeasurer::shared().lineHeight(
        FontSpec::system(resultLayout::dynamicIslandTitleFontSize(fontSize), platform::ui::semiboldWeight)));
    double bodyHeight = 0, contentHeight = 0;
    if (optionsList_) {
        auto list = content_.optionList();
        // Options are measured at the width their text really has, after the row's padding, the
        // dot column and the gap. Another width would give a different number of lines and the
        // wrong row height.
        list.measuringWidth = std::max(columnWidth - 2 * list.rowHorizontalPadding - resultLayout::dotColumnWidth - TranscriptionResultOptionRow::spacing, 0.0);
        const auto options = *content_.presentation.options();
        double y = resultListPadding;
        for (std::size_t index = 0; index < rows_.size(); ++index) {
            const double rowHeight = resultLayout::optionRowHeight(list, options[index]);
            rows_[index]->setGeometry(QRectF(0, y, columnWidth, rowHeight).toRect());
            y += rowHeight + list.rowSpacing;
        }
        // The loop adds a spacing after the last row too; it is taken off and replaced by the
        // bottom padding. Rows of 20 and 30 with a spacing of 4 leave y at 60, so the content is
        // 58 high.
        contentHeight = y - list.rowSpacing + resultListPadding;
        bodyHeight = std::min(contentHeight, resultLayout::maximumOptionListHeight(content_.targetScreen));
    } else {
        auto block = content_.textBlock();
        block.measuringWidth = columnWidth;
        contentHeight = resultLayout::measuredTextHeight(block, content_.presentation.text);
        bodyHeight = resultLayout::textBlockHeight(block, content_.presentation.text);
    }
    // Title and content sit at the bottom of the island, but the title never rises above the notch
    // plus its gap. With bottom 148, content 60 and title 18 it starts at 64; with content 100 it
    // would start at 24, so a notch of 32 holds it at 42.
    const double top = std::max(bottom - bodyHeight - islandLeftSpacing - titleHeight, content_.currentNotchHeight() + islandTopGap);
    title_->setGeometry(QRectF(left, top, columnWidth, titleHeight).toRect());
    QScrollArea* block = optionsList_ ? optionsList_ : textBlock_;
    // When the notch limit moved the title down, the content loses that height: 148 - 42 - 18 - 6
    // = 82 of the 100 is shown and the rest scrolls.
    const double shown = std::min(bodyHeight, bottom - top - titleHeight - islandLeftSpacing);
    block->setGeometry(QRectF(left, top + titleHeight + islandLeftSpacing, columnWidth, shown).toRect());
    // Replaces the policy set when the area was built. The half point of tolerance stops a
    // rounding difference, such as 82.3 against 82, from bringing up a scroll bar.
    block->setVerticalScrollBarPolicy(contentHeight > shown + 0.5 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    block->widget()->resize(int(columnWidth), int(std::ceil(contentHeight)));
}

// In the card style only the shadow is painted here, as background_ draws the card itself. The
// island has no such widget, so its layers are painted in order from the shadow up to the outline.
void TranscriptionResultOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!content_.isDynamicIsland()) {
        paint::drawShadow(painter, paint::roundedRect(regularCardRect(), resultLayout::cornerRadius), cardShadow);
        return;
    }
    const QPainterPath shape = paint::unevenRoundedRect(islandShapeRect(), 0, 0, resultLayout::cornerRadius, resultLayout::cornerRadius);
    paint::drawShadow(painter, shape, cardShadow);
    painter.fillPath(shape, paint::black(islandBaseOpacity));
    paint::fillUltraThinMaterial(painter, shape);
    painter.fillPath(shape, paint::white(0.08));
    paint::strokeCentred(painter, shape, paint::white(0.16), 1);
}

}  // namespace mireluneoverlays
