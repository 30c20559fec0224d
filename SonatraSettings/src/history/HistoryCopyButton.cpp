/*
 * Shows a copy symbol that turns into a green check mark for a while after a click. The click runs
 * the action, then showCopiedFeedback sets the copied state and schedules its reset. A spring
 * animation drives the symbol's size by asking for repaints.
 */
#include <sonatrasettings/history/HistoryCopyButton.h>

#include "HistoryLook.h"

#include <platform/ui/Icons.h>

#include <QPainter>

namespace sonatrasettings {

HistoryCopyButton::HistoryCopyButton(std::string systemImage, Size size, std::string help, std::string accessibilityLabel,
                                     std::function<void()> action, platform::Scheduler& scheduler, QWidget* parent)
    : QAbstractButton(parent),
      systemImage_(std::move(systemImage)),
      size_(size),
      action_(std::move(action)),
      scheduler_(scheduler),
      bounce_(1, [this](const double&) { update(); }) {
    setToolTip(QString::fromStdString(help));
    setAccessibleName(QString::fromStdString(accessibilityLabel));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // An empty action is allowed; the feedback shows either way.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
        showCopiedFeedback();
    });
}

// The scheduled task captures this, so it must not run after the button is gone.
HistoryCopyButton::~HistoryCopyButton() { feedbackTask_.cancel(); }

QSize HistoryCopyButton::sizeHint() const { return size_ == Size::regular ? QSize(28, 28) : QSize(20, 20); }

void HistoryCopyButton::showCopiedFeedback() {
    // Without this, the reset from an earlier click would cut the new feedback short.
    feedbackTask_.cancel();
    setCopied(true);
    feedbackTask_ = scheduler_.after(platform::Duration{1}, [this] { setCopied(false); });
}

void HistoryCopyButton::setCopied(bool copied) {
    // A second click while the check mark shows does not bounce again, since the symbol stays the
    // same.
    if (copied != isCopied_) {
        // The symbol bounces each time it changes.
        bounce_.set(0.8);
        bounce_.animate(1, platform::ui::Animation::spring(copied ? 0.16 : 0.18, 0.85));
    }
    isCopied_ = copied;
    update();
}

void HistoryCopyButton::hideEvent(QHideEvent*) { feedbackTask_.cancel(); }

void HistoryCopyButton::enterEvent(QEnterEvent*) {
    isHovered_ = true;
    update();
}

void HistoryCopyButton::leaveEvent(QEvent*) {
    isHovered_ = false;
    update();
}

void HistoryCopyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered_) painter.fillPath(platform::ui::Paint::capsule(rect()), DebuggerColors::faint(palette(), 0.08));
    // At the start of a bounce the regular symbol is 13 * 0.8 = 10.4 wide and grows back around
    // its centre.
    const double symbol = (size_ == Size::regular ? 13 : 10) * bounce_.value();
    const QRectF box(width() / 2.0 - symbol / 2, height() / 2.0 - symbol / 2, symbol, symbol);
    // The copied colour wins over the hover colour.
    const QColor tint = isCopied_ ? DebuggerColors::green(palette()) : isHovered_ ? DebuggerColors::primary(palette()) : DebuggerColors::secondary(palette());
    platform::ui::Icons::draw(painter, isCopied_ ? "checkmark.circle.fill" : systemImage_, box, tint, platform::ui::semiboldWeight);
}

}  // namespace sonatrasettings
