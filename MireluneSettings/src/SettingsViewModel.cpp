/*
 * Holds what the settings window shows, namely the selected section, the theme and whether voice
 * history is on, and announces changes through one notifier. User choices and deep links end in
 * select(), which also reports the viewed screen. appear() registers the observers for theme, deep
 * links and system appearance, and disappear() removes them. The watch on the history setting
 * lasts from construction to destruction instead, so a hidden window keeps up with it.
 */
#include <mirelunesettings/SettingsViewModel.h>

#include "MireluneSettingsStrings.h"

#include <mirelunestorage/StorageKeys.h>
#include <padquill/SettingsWindowHelpers.h>
#include <prefalda/PrefaldaModelProtocol.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include <platform/UserDefaults.h>

#include <base/JsonCoding.h>
#include <base/RawValues.h>

#include <QObject>

namespace mirelunesettings {

using platform::ui::ColorScheme;

SettingsViewModel::SettingsViewModel(prefalda::PrefaldaModelProtocol& model, std::optional<keelbase::SettingsDeepLink> deepLink,
                                     ScreenReport onScreenViewed, platform::UserDefaults& defaults)
    : model_(model),
      defaults_(defaults),
      onScreenViewed_(std::move(onScreenViewed)),
      selectedSection_(deepLink ? SettingsSections::section(*deepLink) : SettingsSection::general),
      appThemeMode_(mirelunestorage::StorageKeys.appTheme.read(defaults)),
      historyEnabled_(model.voiceOperationHistoryEnabled()) {
    // Only a change counts, never the value the model starts with.
    history_ = QObject::connect(&model_.changes(), &platform::ui::Notifier::changed, &changes_, [this] {
        // The model's notifier does not say what changed, so the value is compared with the last
        // one seen.
        if (model_.voiceOperationHistoryEnabled() != historyEnabled_) historyChanged();
    });
}

SettingsViewModel::~SettingsViewModel() {
    disappear();
    QObject::disconnect(history_);
}

// The new section is stored before anyone is told, so listeners that read the state back find it.
// Choosing the current section again neither reports nor announces anything.
void SettingsViewModel::select(SettingsSection section) {
    if (section == selectedSection_) return;
    selectedSection_ = section;
    report(section);
    changed();
}

std::vector<SettingsSectionGroup> SettingsViewModel::sidebarGroups() const { return SettingsSections::sidebarGroups(historyEnabled_); }

// Any mode other than the two fixed ones follows the system: "dark" gives dark on a light system,
// while an unknown word gives light there.
ColorScheme SettingsViewModel::resolvedColorScheme(const std::string& appThemeMode, bool isSystemDark) {
    if (appThemeMode == "light") return ColorScheme::light;
    if (appThemeMode == "dark") return ColorScheme::dark;
    return isSystemDark ? ColorScheme::dark : ColorScheme::light;
}

void SettingsViewModel::appear() {
    // Registered observers mean the window has already appeared, so a second call adds no
    // duplicates and sends no second report.
    if (!observers_.empty()) return;
    auto& center = base::NotificationCenter::defaultCenter();
    const auto observe = [&](const char* name, std::function<void(const base::Notification&)> observer) {
        observers_.emplace_back(center, center.addObserver(name, std::move(observer), base::NotificationCenter::Delivery::mainThread));
    };
    observe(appThemeChangedNotification, [this](const base::Notification&) {
        appThemeMode_ = mirelunestorage::StorageKeys.appTheme.read(defaults_);
        changed();
    });
    observe(padquill::mireluneOpenSettingsSection, [this](const base::Notification& notification) { openSection(notification); });
    systemAppearance_ = QObject::connect(&platform::ui::systemColorSchemeChanges(), &platform::ui::Notifier::changed, &changes_, [this] {
        readSystemAppearance();
        changed();
    });

    // Read again at each appearance, because a change made while the window was hidden was not
    // observed. The report below counts each appearance as a view of the current section.
    readSystemAppearance();
    report(selectedSection_);
    // The view model may be destroyed before the delay is over. The weak pointer reveals that, so
    // the callback returns without touching it.
    appearance_ = platform::Scheduler::shared().after(appearanceDelay, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        isAppeared_ = true;
        changed();
    });
    changed();
}

// Emptying the list also lets the next appear() register again. A second call does no harm, as
// when the destructor follows a hide.
void SettingsViewModel::disappear() {
    observers_.clear();
    QObject::disconnect(systemAppearance_);
}

bool SettingsViewModel::showsDebuggerButton() const {
    switch (selectedSection_) {
    case SettingsSection::recognitionModels:
    case SettingsSection::dictation:
    case SettingsSection::polish:
    case SettingsSection::overlay: return true;
    default: return false;
    }
}

void SettingsViewModel::showDebugger() { base::NotificationCenter::defaultCenter().post(showSonatraDebuggerNotification); }

void SettingsViewModel::showModelDebugger() {
    base::NotificationCenter::defaultCenter().post(sonatrasettings::AIProvidersSettingsPageModel::showModelDebuggerNotification);
}

std::string SettingsViewModel::productName() { return localized(productNameKey); }

std::optional<std::string> SettingsViewModel::navigationTitle() const {
    if (selectedSection_ == SettingsSection::recognitionModels) return std::nullopt;
    return SettingsSections::title(selectedSection_);
}

// A notice without an object, without the key, with a value that is no string or with an unknown
// link name is ignored, and the selection stays.
void SettingsViewModel::openSection(const base::Notification& notification) {
    if (!notification.userInfo || !notification.userInfo->is_object()) return;
    const auto value = notification.userInfo->find(keelbase::settingsDeepLinkUserInfoKey);
    if (value == notification.userInfo->end() || !value->is_string()) return;
    const auto deepLink = base::fromRawValue<keelbase::SettingsDeepLink>(value->get<std::string>());
    if (!deepLink) return;
    const SettingsSection section = SettingsSections::section(*deepLink);
    if (section == selectedSection_)
        report(section);
    else
        select(section);
}

void SettingsViewModel::report(SettingsSection section) const {
    if (onScreenViewed_) onScreenViewed_(SettingsAnalyticsScreen{section}.screenName());
}

void SettingsViewModel::historyChanged() {
    // Updated before select(), whose notice makes listeners read the groups; they must already
    // find history and stats gone. The last notice covers the case in which the selection stays.
    historyEnabled_ = model_.voiceOperationHistoryEnabled();
    if (!historyEnabled_ && (selectedSection_ == SettingsSection::history || selectedSection_ == SettingsSection::stats))
        select(SettingsSection::general);
    changed();
}

void SettingsViewModel::readSystemAppearance() { isSystemDark_ = platform::ui::systemColorScheme() == ColorScheme::dark; }

}  // namespace mirelunesettings
