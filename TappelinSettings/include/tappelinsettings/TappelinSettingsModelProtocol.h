#pragma once

#include <tappelin/TappelinModelProtocol.h>

namespace tappelinsettings {

// What the on-screen keyboard's settings page asks of the program's dashboard model beyond the
// keyboard's own contract, which it refines so the page can show the keyboard as its preview.
// Changes are announced through the keyboard contract's changes(). A value written through a
// setter or updateKeyboardWidth reads back at once; storing it is the model's job. Main thread.
class TappelinSettingsModelProtocol : public tappelin::TappelinModelProtocol {
public:
    using tappelin::TappelinModelProtocol::isKeyboardAnimationsEnabled;
    virtual void setKeyboardAnimationsEnabled(bool enabled) = 0;
    // The keyboard panel's width and the bounds it may take, in points. The minimum is never
    // above the maximum.
    virtual double keyboardWidth() const = 0;
    virtual double minKeyboardWidth() const = 0;
    virtual double maxKeyboardWidth() const = 0;
    // Lays the panel out again at once at that width.
    virtual void updateKeyboardWidth(double width) = 0;
    // How far a finger on the remote's touch surface moves the keyboard's focus.
    virtual double keyboardTrackpadSpeed() const = 0;
    virtual void setKeyboardTrackpadSpeed(double speed) = 0;
    // Whether dictated text is typed key by key while the keyboard shows, and how fast.
    virtual bool isSimulateTypingEnabled() const = 0;
    virtual void setSimulateTypingEnabled(bool enabled) = 0;
    virtual double simulateTypingSpeed() const = 0;
    virtual void setSimulateTypingSpeed(double speed) = 0;
};

}  // namespace tappelinsettings
