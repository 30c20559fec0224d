#include <mirelunefeature/popover/MireluneRootViewModel.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <mirelunestorage/StorageKeys.h>
#include <prefalda/MirelunePermissionGuidance.h>

#include <base/JsonCoding.h>
#include <base/Localizer.h>
#include <platform/Accessibility.h>
#include <platform/UserDefaults.h>

#include <QGuiApplication>

namespace mirelunefeature {

namespace {

using keelbase::MireluneUpdateAvailabilityStore::availableVersion;
using mirelunestorage::StorageKeys;

}  // namespace

MireluneRootViewModel::MireluneRootViewModel(MireluneDashboardModel& model, platform::Accessibility& accessibility,
                                             platform::UserDefaults& defaults)
    : model_(model),
      accessibility_(accessibility),
      defaults_(defaults),
      isAccessibilityAllowed_(accessibility.isProcessTrusted()),
      appThemeMode_(StorageKeys.appTheme.read(defaults)),
      availableUpdateVersion_(availableVersion(defaults)) {
    auto& center = base::NotificationCenter::defaultCenter();
    const auto observe = [&](const char* name, std::function<void(const base::Notification&)> handler) {
        observers_.emplace_back(center, center.addObserver(name, std::move(handler)));
    };
    observe(themeChangedNotification, [this](const base::Notification&) {
        appThemeMode_ = StorageKeys.appTheme.read(defaults_);
        Q_EMIT changed();
    });
    observe(keelbase::UpdateNotificationName::mireluneUpdateAvailabilityDidChange, [this](const base::Notification& notification) {
        const char* key = keelbase::MireluneUpdateAvailabilityStore::versionUserInfoKey;
        if (notification.userInfo && notification.userInfo->contains(key) && (*notification.userInfo)[key].is_string()) {
            availableUpdateVersion_ = (*notification.userInfo)[key].get<std::string>();
        } else {
            availableUpdateVersion_ = availableVersion(defaults_);
        }
        Q_EMIT changed();
    });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) applicationDidBecomeActive();
        });
    }
}

MireluneRootViewModel::~MireluneRootViewModel() = default;

std::optional<std::string> MireluneRootViewModel::updateBannerTitle() const {
    if (!availableUpdateVersion_) return std::nullopt;
    return base::formatLocalized(base::Localizer::string("MireluneFeature", "Root.UpdateToVersionFormat"), {*availableUpdateVersion_});
}

std::optional<platform::ui::ColorScheme> MireluneRootViewModel::preferredColorScheme() const {
    if (appThemeMode_ == "system") return std::nullopt;
    return appThemeMode_ == "light" ? platform::ui::ColorScheme::light : platform::ui::ColorScheme::dark;
}

bool MireluneRootViewModel::isRemoteConnected() const { return model_.isSiriRemoteConnected(); }

bool MireluneRootViewModel::isListening() const { return model_.isHIDListening() || model_.isPacketLoggerCapturing(); }

bool MireluneRootViewModel::isCapturing() const { return model_.audioCaptureDebug().isCapturing; }

// The dashboard's one-time load is the view's too: whichever of the two comes first does it.
void MireluneRootViewModel::appear() { model_.loadIfNeeded(); }

void MireluneRootViewModel::applicationDidBecomeActive() { refreshTrust(); }

void MireluneRootViewModel::grantAccess() {
    prefalda::MirelunePermissionGuidance::requestAccessibility(std::nullopt);
    refreshTrust();
}

void MireluneRootViewModel::installAvailableUpdate() {
    base::NotificationCenter::defaultCenter().post(keelbase::UpdateNotificationName::mireluneInstallAvailableUpdate);
}

void MireluneRootViewModel::refreshTrust() {
    const bool allowed = accessibility_.isProcessTrusted();
    if (allowed == isAccessibilityAllowed_) return;
    isAccessibilityAllowed_ = allowed;
    Q_EMIT changed();
}

}  // namespace mirelunefeature
