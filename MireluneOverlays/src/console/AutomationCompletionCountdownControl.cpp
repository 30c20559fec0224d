/*
 * Shows a capsule with a countdown ring, the seconds left on top of it and a pause button, and
 * runs the countdown that ends in the caller's timeout callback. The model holds the count and the
 * state: showing the widget starts it and hiding the widget stops it. Its changes come back
 * through modelChanged, which moves the ring and shows or hides the parts. Pressing pause cancels
 * the countdown, and a snapshot of the control fades and shrinks away while the widget keeps its
 * fixed size.
 */
#include <mireluneoverlays/console/AutomationCompletionCountdownControl.h>

#include <mireluneoverlays/CountdownRingView.h>
#include <mireluneoverlays/console/AutomationConsoleControlMetrics.h>
#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include "AutomationConsoleLocalized.h"
#include "AutomationConsoleText.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

namespace {

struct CountdownStyle {
    double paddingX, paddingY, ringDiameter, ringLineWidth, secondsSize, pauseSymbolSize, pauseSquare;
};

// The values are positional and follow the field order of CountdownStyle, so a field added or
// moved there has to be added or moved in both lists here.
CountdownStyle countdownStyle(bool isDynamicIsland) {
    return isDynamicIsland ? CountdownStyle{8, 5, 20, 1.6, 9, 12, 16} : CountdownStyle{9, 6, 22, 2.0, 10, 14, 18};
}

constexpr double partsSpacing = 7;

AutomationConsoleTone foregroundTone(bool isDynamicIsland) {
    return isDynamicIsland ? AutomationConsoleTone::white(0.92) : AutomationConsoleTone::primary(0.86);
}

// The "pause.fill" symbol centred in its square, the whole square pressable.
class CountdownPauseButton final : public QAbstractButton {
public:
    // The button is created while the control is still being constructed, so the constructor only
    // stores the reference. The control's state is read later, when the button paints.
    CountdownPauseButton(const AutomationCompletionCountdownControl& control, QWidget* parent) : QAbstractButton(parent), control_(control) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(consoleText(consoleLocalized("Pause auto-close")));
        setAccessibleName(toolTip());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(control_.pauseButtonOpacity());
        const double side = countdownStyle(control_.isDynamicIsland()).pauseSymbolSize;
        platform::ui::Icons::draw(painter, "pause.fill", QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                                  foregroundTone(control_.isDynamicIsland()).resolved(palette()), platform::ui::boldWeight);
    }

private:
    const AutomationCompletionCountdownControl& control_;
};

// The seconds left, centred over the ring.
class CountdownSecondsLabel final : public QWidget {
public:
    CountdownSecondsLabel(const AutomationCompletionCountdownControl& control, QWidget* parent) : QWidget(parent), control_(control) {
        // The label covers the ring, so it lets mouse events pass to what lies below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The system font's digits are of equal width already.
        const QFont font = platform::ui::qFont(
            platform::ui::FontSpec::system(countdownStyle(control_.isDynamicIsland()).secondsSize, platform::ui::semiboldWeight));
        painter.setFont(font);
        painter.setPen(foregroundTone(control_.isDynamicIsland()).resolved(palette()));
        painter.drawText(rect(), Qt::AlignCenter, consoleText(consoleLocalized("%lld", {std::to_string(control_.model().remainingSeconds())})));
    }

private:
    const AutomationCompletionCountdownControl& control_;
};

}  // namespace

AutomationCompletionCountdownControl::AutomationCompletionCountdownControl(bool isDynamicIsland, int totalSeconds, std::function<void()> onTimeout,
                                                                           QWidget* parent)
    : QWidget(parent),
      isDynamicIsland_(isDynamicIsland),
      model_(totalSeconds, std::move(onTimeout)),
      ring_(new CountdownRingView(1.0, countdownStyle(isDynamicIsland).ringDiameter, countdownStyle(isDynamicIsland).ringLineWidth,
                                  isDynamicIsland, this)),
      pause_(new CountdownPauseButton(*this, this)),
      seconds_(new CountdownSecondsLabel(*this, this)),
      ringProgress_(1.0, [this](const double& progress) { ring_->setProgress(progress); }),
      departure_(0.0, [this](const double&) { update(); }) {
    // The size has to be fixed before layoutParts runs at the end of the constructor, since that
    // centres the parts by width() and height().
    setFixedSize(sizeHint());
    connect(pause_, &QAbstractButton::clicked, this, [this] {
        // A second click would replace the snapshot with a picture of the control whose parts are
        // already hidden.
        if (model_.isCountdownCancelled()) return;
        // The snapshot must be taken before cancelCountdown, which hides the ring, seconds and
        // button at once through modelChanged. Setting departure_ to 1 beforehand makes the first
        // paint after cancelling show the snapshot at full size and opacity.
        departing_ = grab();
        departure_.set(1.0);
        departure_.animate(0.0, platform::ui::Animation::easeOut(0.14), [this] {
            departing_ = QPixmap();
            update();
        });
        model_.cancelCountdown();
    });
    // The callback is in place before the widget can be shown, so the report from the first
    // startCountdown already reaches the ring and the label.
    model_.setOnChange([this](bool ringAnimates) { modelChanged(ringAnimates); });
    layoutParts();
}

// The callback uses child widgets and animations of this object. Clearing it first means that
// nothing the model does during destruction can reach a half-destroyed control.
AutomationCompletionCountdownControl::~AutomationCompletionCountdownControl() { model_.setOnChange({}); }

// The size depends on the look alone and not on the digits, so going from 10 to 9 seconds doesn't
// move neighbouring widgets.
QSize AutomationCompletionCountdownControl::sizeHint() const {
    return {int(AutomationConsoleControlMetrics::countdownWidth(isDynamicIsland_)), int(AutomationConsoleControlMetrics::height(isDynamicIsland_))};
}

// Brings the widgets in line with the model. A tick passes true and the ring glides to its new
// value, for example from 1.0 to 0.8 after the first of five seconds; start, cancel and timeout
// pass false and the ring jumps.
void AutomationCompletionCountdownControl::modelChanged(bool ringAnimates) {
    if (ringAnimates) ringProgress_.animate(model_.ringProgress(), platform::ui::Animation::linear(0.18));
    else ringProgress_.set(model_.ringProgress());
    const bool paused = model_.isCountdownCancelled();
    ring_->setVisible(!paused);
    pause_->setVisible(!paused);
    seconds_->setVisible(!paused);
    seconds_->update();
    // The paused control keeps its space but takes no input and says nothing.
    setAttribute(Qt::WA_TransparentForMouseEvents, paused);
    setAccessibleName(paused ? QString() : QString::number(model_.remainingSeconds()));
    update();
}

// Centres the ring, the gap and the pause square as one group. In the regular style the group is
// 22 + 7 + 18 = 47 wide, so in a control 65 wide the ring would start at 9 and the pause square at
// 9 + 22 + 7 = 38.
void AutomationCompletionCountdownControl::layoutParts() {
    const CountdownStyle style = countdownStyle(isDynamicIsland_);
    const double contentWidth = style.ringDiameter + partsSpacing + style.pauseSquare;
    const double left = (width() - contentWidth) / 2;
    ring_->setGeometry(int(std::lround(left)), int(std::lround((height() - style.ringDiameter) / 2)), int(style.ringDiameter),
                       int(style.ringDiameter));
    // Sharing the ring's rectangle is what puts the centred digits in the middle of the ring.
    seconds_->setGeometry(ring_->geometry());
    pause_->setGeometry(int(std::lround(left + style.ringDiameter + partsSpacing)), int(std::lround((height() - style.pauseSquare) / 2)),
                        int(style.pauseSquare), int(style.pauseSquare));
}

void AutomationCompletionCountdownControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (model_.isCountdownCancelled()) {
        // Once the fade has ended the snapshot is gone and nothing is painted, which leaves the
        // space empty.
        if (departing_.isNull()) return;
        const double left = departure_.value();
        painter.setOpacity(left);
        // Moving the origin to the centre makes the snapshot shrink around its middle. Halfway
        // through, departure_ is 0.5, giving an opacity of 0.5 and a scale of 0.92 + 0.04 = 0.96.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(0.92 + 0.08 * left, 0.92 + 0.08 * left);
        painter.drawPixmap(QPointF(-width() / 2.0, -height() / 2.0), departing_);
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QPainterPath capsule = platform::ui::Paint::capsule(QRectF(rect()));
    painter.fillPath(capsule, (isDynamicIsland_ ? AutomationConsoleTone::white(0.14) : AutomationConsoleTone::primary(0.08)).resolved(palette()));
    platform::ui::Paint::strokeInside(painter, capsule,
                                      (isDynamicIsland_ ? AutomationConsoleTone::white(0.2) : AutomationConsoleTone::primary(0.12)).resolved(palette()), 1);
}

void AutomationCompletionCountdownControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each show asks the model to start; the model itself ignores the request while it is ticking
    // or after it has been cancelled.
    model_.startCountdown();
}

// Stops the ticking and brings running animations to their end values, so that the next show
// begins from a settled state. Dropping the snapshot means a cancelled control that is shown again
// is empty rather than stuck in the middle of its fade.
void AutomationCompletionCountdownControl::hideEvent(QHideEvent* event) {
    model_.disappear();
    if (ringProgress_.isAnimating()) ringProgress_.set(ringProgress_.target());
    if (departure_.isAnimating()) departure_.set(0.0);
    departing_ = QPixmap();
    QWidget::hideEvent(event);
}

void AutomationCompletionCountdownControl::enterEvent(QEnterEvent* event) {
    isHovered_ = true;
    // The button reads its opacity from the control while painting, so a change of hover state has
    // to schedule a repaint of it.
    pause_->update();
    QWidget::enterEvent(event);
}

void AutomationCompletionCountdownControl::leaveEvent(QEvent* event) {
    isHovered_ = false;
    pause_->update();
    QWidget::leaveEvent(event);
}

void AutomationCompletionCountdownControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

}  // namespace mireluneoverlays
