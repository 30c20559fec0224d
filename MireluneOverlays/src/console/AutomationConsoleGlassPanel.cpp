/*
 * Gives a host widget a rounded glass background, either as a gradient view created in the host or
 * as a frosted fill. apply switches between the two and creates, updates or deletes the view.
 * paint draws the frost into the painter it is given and does nothing while the gradient is on. In
 * both cases the host is masked to the rounded shape, and an event filter renews the mask when the
 * host resizes.
 */
#include <mireluneoverlays/console/AutomationConsoleGlassPanel.h>

#include <mireluneoverlays/Lumaglaze/LiquidGradientGlassView.h>

#include <platform/ui/Paint.h>

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace mireluneoverlays {

namespace {

Lumaglaze consoleLook(bool isThinking, double cornerRadius) {
    return {
        .color = Qt::black,
        .fadeStartPosition = 0.6,
        .state = isThinking ? LiquidGradientState::thinking : LiquidGradientState::idle,
        .thinkingAnimationSpeed = 10,
        .particleCount = 100,
        .variant = 19,
        .cornerRadius = cornerRadius,
    };
}

}  // namespace

// The enabled flag starts as the opposite of the argument, so the first apply always sees a change
// and sets up the view and the mask. The host is the QObject parent and deletes the panel along
// with itself.
AutomationConsoleGlassPanel::AutomationConsoleGlassPanel(QWidget& host, bool liquidGradientEnabled, bool isThinking, double cornerRadius)
    : QObject(&host), host_(host), liquidGradientEnabled_(!liquidGradientEnabled), isThinking_(isThinking), cornerRadius_(cornerRadius) {
    host_.installEventFilter(this);
    apply(liquidGradientEnabled, isThinking, cornerRadius);
}

void AutomationConsoleGlassPanel::apply(bool liquidGradientEnabled, bool isThinking, double cornerRadius) {
    // Has to be compared before the members are overwritten. Applying the same values again then
    // costs no new mask or repaint.
    const bool changed = liquidGradientEnabled != liquidGradientEnabled_ || isThinking != isThinking_ || cornerRadius != cornerRadius_;
    liquidGradientEnabled_ = liquidGradientEnabled;
    isThinking_ = isThinking;
    cornerRadius_ = cornerRadius;
    if (!changed) return;
    if (liquidGradientEnabled_) {
        // An existing view is restyled in place, so a switch to thinking doesn't replace it.
        if (glass_) consoleLook(isThinking_, cornerRadius_).applyAll(*glass_);
        else glass_ = liquidGradient(host_, consoleLook(isThinking_, cornerRadius_));
    } else if (glass_) {
        delete glass_;
        // A null pointer is what tells the next apply to build a new view.
        glass_ = nullptr;
    }
    clipHost();
    host_.update();
}

LiquidGradientGlassView* AutomationConsoleGlassPanel::glassView() const { return glass_; }

QPainterPath AutomationConsoleGlassPanel::shape() const { return platform::ui::Paint::roundedRect(QRectF(host_.rect()), cornerRadius_); }

void AutomationConsoleGlassPanel::paint(QPainter& painter) const {
    if (liquidGradientEnabled_) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = shape();
    // The kit's material is the dark one; under a light palette the same frost is white, or the
    // panel's dark text would sit on a dark ground.
    if (host_.palette().color(QPalette::Window).lightnessF() > 0.5)
        painter.fillPath(path, platform::ui::Paint::white(platform::ui::Paint::ultraThinMaterialOpacity));
    else
        platform::ui::Paint::fillUltraThinMaterial(painter, path);
    painter.fillPath(path, platform::ui::Paint::white(0.02));
    painter.restore();
}

// The outline is converted to whole pixels. What lies outside the mask is neither shown nor
// reached by the mouse, so the corners are cut for the host's children as well.
void AutomationConsoleGlassPanel::clipHost() {
    host_.setMask(QRegion(shape().toFillPolygon().toPolygon()));
}

bool AutomationConsoleGlassPanel::eventFilter(QObject* watched, QEvent* event) {
    // The host already has its new size when the resize event arrives, so shape() gives the new
    // outline. The event is passed on and the host still handles it.
    if (watched == &host_ && event->type() == QEvent::Resize) clipHost();
    return QObject::eventFilter(watched, event);
}

}  // namespace mireluneoverlays
