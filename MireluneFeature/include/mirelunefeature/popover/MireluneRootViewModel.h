#pragma once

#include <base/NotificationCenter.h>
#include <platform/ui/Appearance.h>

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Accessibility;
class UserDefaults;
}  // namespace platform

namespace mirelunefeature {

class MireluneDashboardModel;

// The status popover's content: the Accessibility prompt while the program is not trusted, the
// update banner while a version is known, and the remote picture. Its permission state is read
// at creation, at each activation of the program and after the grant button; the theme at its
// notification; the version at the availability notification. changed() fires after each of
// them. Main thread.
class MireluneRootViewModel final : public QObject {
    Q_OBJECT

public:
    static constexpr int width = 200;
    static constexpr int verticalPadding = 16;
    static constexpr int spacing = 14;
    static constexpr const char* themeChangedNotification = "SiriRemoteAppThemeChanged";

    MireluneRootViewModel(MireluneDashboardModel& model, platform::Accessibility& accessibility, platform::UserDefaults& defaults);
    ~MireluneRootViewModel() override;

    MireluneDashboardModel& model() const { return model_; }
    bool isAccessibilityAllowed() const { return isAccessibilityAllowed_; }
    const std::string& appThemeMode() const { return appThemeMode_; }
    const std::optional<std::string>& availableUpdateVersion() const { return availableUpdateVersion_; }

    bool showsAccessibilityPrompt() const { return !isAccessibilityAllowed_; }
    // The banner's title; none while no update is known.
    std::optional<std::string> updateBannerTitle() const;
    // "system" follows the desktop, "light" is light, anything else dark.
    std::optional<platform::ui::ColorScheme> preferredColorScheme() const;
    bool isRemoteConnected() const;
    // The remote is listened to, over HID or through the packet capture.
    bool isListening() const;
    // The capture controller records.
    bool isCapturing() const;

    // The view's first appearance: the dashboard's one-time load, unless it ran already.
    void appear();
    void applicationDidBecomeActive();
    void grantAccess();
    void installAvailableUpdate();

Q_SIGNALS:
    void changed();

private:
    void refreshTrust();

    MireluneDashboardModel& model_;
    platform::Accessibility& accessibility_;
    platform::UserDefaults& defaults_;
    bool isAccessibilityAllowed_ = false;
    std::string appThemeMode_;
    std::optional<std::string> availableUpdateVersion_;
    std::vector<base::ObserverRegistration> observers_;
};

}  // namespace mirelunefeature
