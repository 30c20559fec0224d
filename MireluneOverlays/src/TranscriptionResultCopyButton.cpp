/*
 * A capsule button that hands its text to a callback once, then turns into a disabled "copied"
 * state and asks to be dismissed after a delay. didCopy_ drives everything: title(), sizeHint()
 * and paintEvent() all read it, so the label, the width and the icon change together. activate()
 * sets it and nothing here clears it, so a button serves for one copy only.
 */
#include <mireluneoverlays/TranscriptionResultCopyButton.h>

#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

namespace paint = platform::ui::Paint;

// The check mark enters from (almost) nothing.
constexpr double hiddenIconScale = 0.00001;
platform::ui::Animation copiedSpring() { return platform::ui::Animation::spring(0.18, 0.85); }

}  // namespace

TranscriptionResultCopyButton::TranscriptionResultCopyButton(std::string copyTitle, std::string copiedTitle, double fontSize,
                                                             std::string textToCopy, std::function<void(const std::string&)> onCopy,
                                                             std::function<void()> onDismissAfterCopy, QWidget* parent)
    : QAbstractButton(parent),
      copyTitle_(std::move(copyTitle)),
      copiedTitle_(std::move(copiedTitle)),
      fontSize_(fontSize),
      textToCopy_(std::move(textToCopy)),
      onCopy_(std::move(onCopy)),
      onDismissAfterCopy_(std::move(onDismissAfterCopy)),
      iconScale_(hiddenIconScale, [this](const double&) { update(); }) {
    // sizeHint() measures with this same font specification, so the hint matches what is painted.
    setFont(platform::ui::qFont(platform::ui::FontSpec::system(fontSize_)));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setText(title());
    connect(this, &QAbstractButton::clicked, this, [this] { activate(); });
}

// The delayed task captures `this`, so it must not fire after the button is gone.
TranscriptionResultCopyButton::~TranscriptionResultCopyButton() {
    if (dismissTask_) dismissTask_->cancel();
}

// Works in either state, since title() picks the string that fits. The size hint depends on the
// title, hence updateGeometry(). It does not make a copied button usable again.
void TranscriptionResultCopyButton::setTexts(std::string copyTitle, std::string copiedTitle, std::string textToCopy) {
    copyTitle_ = std::move(copyTitle);
    copiedTitle_ = std::move(copiedTitle);
    textToCopy_ = std::move(textToCopy);
    setText(title());
    updateGeometry();
}

void TranscriptionResultCopyButton::activate() {
    if (didCopy_) return;
    if (onCopy_) onCopy_(textToCopy_);
    didCopy_ = true;
    // Keeps further clicks from being emitted during the delay; the check at the top also covers
    // direct calls.
    setEnabled(false);
    setText(title());
    iconScale_.animate(1, copiedSpring());
    // The copied state is wider by the icon and its spacing, so the layout has to ask for the size
    // again.
    updateGeometry();
    if (dismissTask_) dismissTask_->cancel();
    dismissTask_ = platform::Scheduler::shared().after(dismissDelay, [this] {
        // The finished task's handle is dropped first and the callback comes last, so no member is
        // used after the callback has run.
        dismissTask_.reset();
        if (onDismissAfterCopy_) onDismissAfterCopy_();
    });
}

QString TranscriptionResultCopyButton::title() const { return QString::fromStdString(didCopy_ ? copiedTitle_ : copyTitle_); }

// At a font size of 20 the gap is 7; at 13 it would be 4.55, so the floor of 5 applies.
double TranscriptionResultCopyButton::iconSpacing() const { return std::max(fontSize_ * 0.35, 5.0); }

QSize TranscriptionResultCopyButton::sizeHint() const {
    const auto& measurer = platform::ui::TextMeasurer::shared();
    // At a font size of 14 the side padding adds 2 * 14 * 1.15 = 32.2, and the copied state
    // another 14 + 5 = 19.
    double width = measurer.width(title().toStdString(), platform::ui::FontSpec::system(fontSize_)) + 2 * fontSize_ * 1.15;
    if (didCopy_) width += fontSize_ + iconSpacing();
    return {int(std::ceil(width)), int(std::ceil(TranscriptionResultOverlayLayout::buttonHeight(fontSize_)))};
}

// Only the painted capsule reacts; the corners of the rectangle outside it do not.
bool TranscriptionResultCopyButton::hitButton(const QPoint& pos) const { return paint::capsule(rect()).contains(pos); }

void TranscriptionResultCopyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(paint::capsule(rect()), paint::white(didCopy_ ? 0.22 : 0.15));
    painter.setFont(font());
    const double titleWidth = painter.fontMetrics().horizontalAdvance(text());
    // The icon's full width is reserved from the start, so the title stays still while the icon
    // grows.
    const double iconWidth = didCopy_ ? fontSize_ + iconSpacing() : 0;
    double x = (width() - titleWidth - iconWidth) / 2;
    if (didCopy_) {
        const double side = fontSize_ * iconScale_.value();
        // The offset of half the missing size makes the icon grow from its centre.
        const QRectF icon(x + (fontSize_ - side) / 2, (height() - side) / 2, side, side);
        platform::ui::Icons::draw(painter, "checkmark.circle.fill", icon, paint::green(), platform::ui::semiboldWeight);
        x += iconWidth;
    }
    painter.setPen(paint::white());
    painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace mireluneoverlays
