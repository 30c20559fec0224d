#pragma once

#include <padquillsettings/RemoteAction.h>

#include <keelbase/remote/RemoteCommand.h>
#include <keyvarn/ShortcutKey.h>

#include <base/NotificationCenter.h>

#include <QObject>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
class Workspace;
}  // namespace platform

namespace padquillsettings {

// The remote's button bindings, in profiles: "global" and one per application (its desktop-file
// id). Each profile maps a button to its action and to whether the button's own behaviour also
// runs, and holds a cursor speed; an application profile falls back to "global" for what it
// lacks. Everything is kept in the user defaults and written after every change.
//
// One recursive lock guards every field: lookups come from the transport's, the gesture
// controller's and the tap's threads and never wait for the main thread; changes come from the
// main thread. The object lives on the main thread and signals each change of a property there;
// it follows the frontmost application from the workspace's did-activate notification.
//
// Stored entries that this version cannot read (an action a newer version wrote, a profile that
// is not an object) are kept as they were and written back unchanged; they read as absent until
// the user sets that button.
class SiriRemoteKeyBindingManager final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* globalProfileID = "global";

    // The program's store over the standard user defaults and the UI kit's workspace, made on
    // first use from any thread.
    static SiriRemoteKeyBindingManager& shared();

    SiriRemoteKeyBindingManager(platform::UserDefaults& defaults, platform::Workspace& workspace);
    ~SiriRemoteKeyBindingManager() override;

    // Lookups.
    RemoteAction action(keelbase::RemoteCommand command, const std::optional<std::string>& appBundleID) const;
    // What the profile itself holds for the button, for the bindings page: an application profile
    // without an entry gives `inherited`; "global" gives what action() gives.
    RemoteAction storedAction(keelbase::RemoteCommand command, const std::string& appBundleID) const;
    bool isOriginalActionEnabled(keelbase::RemoteCommand command, const std::optional<std::string>& appBundleID) const;
    double cursorSpeed(const std::string& profileID) const;
    std::vector<std::string> customProfileAppBundleIDs() const;
    std::optional<std::string> activeAppBundleID() const;
    std::optional<std::string> activeAppName() const;

    // Changes; each saves every key afterwards.
    void setAction(const RemoteAction& action, keelbase::RemoteCommand command, const std::string& appBundleID);
    void setOriginalActionEnabled(bool enabled, keelbase::RemoteCommand command, const std::string& appBundleID);
    void setCursorSpeed(double speed, const std::string& profileID);
    void addProfile(const std::string& bundleID);
    void removeProfile(const std::string& bundleID);

    // The "global" profile.
    std::optional<keyvarn::ShortcutKey> shortcut(keelbase::RemoteCommand command) const;
    void setShortcut(const std::optional<keyvarn::ShortcutKey>& shortcut, keelbase::RemoteCommand command);
    bool isOriginalActionEnabled(keelbase::RemoteCommand command) const;
    void setOriginalActionEnabled(bool enabled, keelbase::RemoteCommand command);

Q_SIGNALS:
    void activeAppBundleIDChanged();
    void activeAppNameChanged();
    void customProfileAppBundleIDsChanged();
    void profileBindingsChanged();
    void profileOriginalActionsEnabledChanged();
    void profileCursorSpeedsChanged();

private:
    void load();
    void migrateLegacyBindings();
    void trackFrontmostApplication();
    void setFrontmost(const std::optional<std::string>& bundleID, const std::optional<std::string>& name);
    void save();

    platform::UserDefaults& defaults_;
    platform::Workspace& workspace_;
    mutable std::recursive_mutex lock_;
    std::optional<std::string> activeAppBundleID_;
    std::optional<std::string> activeAppName_;
    std::vector<std::string> customProfileAppBundleIDs_;
    // The two profile tables and the cursor speeds.
    struct Tables;
    std::unique_ptr<Tables> tables_;
    base::ObserverRegistration activationObserver_;
};

}  // namespace padquillsettings
