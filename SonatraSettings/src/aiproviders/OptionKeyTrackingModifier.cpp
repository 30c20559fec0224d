#include <sonatrasettings/aiproviders/OptionKeyTrackingModifier.h>

#include <platform/ModifierKeyState.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace sonatrasettings {

namespace {

// Shift counts as Option too: the window managers of this desktop take Alt with a click to move
// the window, so the click never reaches it.
constexpr std::uint16_t heldKeys[] = {58, 61, 56, 60};  // left and right Option, left and right Shift
constexpr Qt::KeyboardModifiers heldModifiers = Qt::AltModifier | Qt::ShiftModifier;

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
    isOptionPressed_.set(std::any_of(std::begin(heldKeys), std::end(heldKeys), [&keys](std::uint16_t key) { return keys.isKeyDown(key); }));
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
    // A press carries the modifiers held at it, also where the key itself went to another window
    // (the focus had not come yet), so the click that follows acts on what was held.
    if (monitoring_ && event->type() == QEvent::MouseButtonPress) {
        isOptionPressed_.set((static_cast<QMouseEvent*>(event)->modifiers() & heldModifiers) != Qt::NoModifier);
    }
    if (monitoring_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The event of a modifier itself carries the modifiers from before it.
        Qt::KeyboardModifiers held = key->modifiers();
        if (key->key() == Qt::Key_Alt) held.setFlag(Qt::AltModifier, event->type() == QEvent::KeyPress);
        if (key->key() == Qt::Key_Shift) held.setFlag(Qt::ShiftModifier, event->type() == QEvent::KeyPress);
        isOptionPressed_.set((held & heldModifiers) != Qt::NoModifier);
    }
    return false;
}

}  // namespace sonatrasettings
