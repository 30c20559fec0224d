#pragma once

#include <QPointer>

namespace platform::ui {
class Notifier;
}

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// The settings model as work that may outlive it holds it: a save or a check still waiting on the
// keychain or the network when the settings window, or the program, has ended. It answers null
// once the model is gone, told by the model's notifier, which lives exactly as long as the model.
// Main thread.
class WeakSettingsModel {
public:
    explicit WeakSettingsModel(SonatraSettingsModelProtocol& model);

    SonatraSettingsModelProtocol* get() const;
    SonatraSettingsModelProtocol* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    SonatraSettingsModelProtocol* model_;
    QPointer<platform::ui::Notifier> notifier_;
};

}  // namespace sonatrasettings
