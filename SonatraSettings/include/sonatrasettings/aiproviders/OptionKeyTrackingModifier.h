#pragma once

#include <platform/ui/Binding.h>

#include <QMetaObject>
#include <QObject>

class QWidget;

namespace sonatrasettings {

// Keeps a flag in step with the Alt and Shift keys (either held) while a widget is shown. On show
// it reads the keys from the keyboard's state and watches the application's key events: each
// press and release of Alt or Shift, and the modifiers of every other key event and of every
// mouse press, set the flag, and every event goes on as usual.
// When the application becomes active again it reads the keyboard once more, since a release
// made in another window never arrives. On hide it stops watching and sets the flag false.
// Main thread.
class OptionKeyTrackingModifier final : public QObject {
public:
    OptionKeyTrackingModifier(QWidget& view, platform::ui::Binding<bool> isOptionPressed);
    ~OptionKeyTrackingModifier() override;

    // Whether it watches the application's key events now.
    bool isMonitoring() const { return monitoring_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appear();
    void disappear();
    void sample();

    QWidget& view_;
    platform::ui::Binding<bool> isOptionPressed_;
    bool monitoring_ = false;
    QMetaObject::Connection activation_;
};

}  // namespace sonatrasettings
