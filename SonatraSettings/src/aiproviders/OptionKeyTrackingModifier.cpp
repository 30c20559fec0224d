#include <sonatrasettings/aiproviders/OptionKeyTrackingModifier.h>

#include <platform/ModifierKeyState.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdint>

namespace sonatrasettings {

namespace {

constexpr std::uint16_t leftOptionKey = 58;
constexpr std::uint16_t rightOptionKey = 61;

}  // namespace

OptionKeyTrackingModifier::OptionKeyTrackingModifier(QWidget& view, platform::ui::Binding<bool> isOptionPressed)
    : QObject(&view), view_(view), isOptionPressed_(std::move(isOptionPressed)) {
    view_.installEventFilter(this);
    if (view_.isVisible()) appear();
}

OptionKeyTrackingModifier::~OptionKeyTrackingModifier() {
    if (monitoring_ && qApp) qApp->removeEventFilter(this);
}

void OptionKeyTrackingModifier::sample() {
    const auto& keys = platform::ModifierKeyState::current();
    isOptionPressed_.set(keys.isKeyDown(leftOptionKey) || keys.isKeyDown(rightOptionKey));
}

void OptionKeyTrackingModifier::appear() {
    sample();
    if (monitoring_ || !qApp) return;
    qApp->installEventFilter(this);
    activation_ = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) sample();
    });
    monitoring_ = true;
}

void OptionKeyTrackingModifier::disappear() {
    if (monitoring_) {
        qApp->removeEventFilter(this);
        disconnect(activation_);
        monitoring_ = false;
    }
    isOptionPressed_.set(false);
}

bool OptionKeyTrackingModifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && !event->spontaneous()) {
        if (event->type() == QEvent::Show) appear();
        if (event->type() == QEvent::Hide) disappear();
    }
    if (monitoring_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The event of Alt itself carries the modifiers from before it.
        if (key->key() == Qt::Key_Alt)
            isOptionPressed_.set(event->type() == QEvent::KeyPress);
        else
            isOptionPressed_.set(key->modifiers().testFlag(Qt::AltModifier));
    }
    return false;
}

}  // namespace sonatrasettings
