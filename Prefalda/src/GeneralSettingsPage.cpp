#include <prefalda/GeneralSettingsPage.h>

#include <prefalda/PrefaldaModelProtocol.h>

#include "ApplicationActivation.h"

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/LoginItem.h>
#include <platform/ui/QtWorkspace.h>

#include <base/URL.h>

#include <iostream>

namespace prefalda {

namespace {

using mirelunestorage::StorageKeys;
namespace AppPrivacySettings = mirelunestorage::AppPrivacySettings;

void postPrivacyChange() { base::NotificationCenter::defaultCenter().post(mirelunestorage::mirelunePrivacySettingsChanged); }

}  // namespace

GeneralSettingsPage::GeneralSettingsPage(PrefaldaModelProtocol& model, platform::UserDefaults& defaults)
    : model_(model),
      defaults_(defaults),
      isPushToTalkEnabled_(StorageKeys.transcriptionKeyboardPushToTalk.read(defaults)),
      appThemeMode_(StorageKeys.appTheme.read(defaults)),
      isFullPrivacyModeEnabled_(StorageKeys.fullPrivacyModeEnabled.read(defaults)),
      isAnalyticsEventsEnabled_(StorageKeys.analyticsEventsEnabled.read(defaults)),
      isHistoryEnabled_(model.voiceOperationHistoryEnabled()) {
    auto& center = base::NotificationCenter::defaultCenter();
    themeObserver_ = base::ObserverRegistration(center, center.addObserver(themeChangedNotification, [this](const base::Notification&) {
        readTheme();
    }));
    onApplicationActivation(this, [this] {
        if (isShown_) refresh();
    });
    // The model changes at every capture snapshot; of the model the page shows the history switch alone.
    connect(&model_.changes(), &platform::ui::Notifier::changed, &changes_, [this] {
        if (model_.voiceOperationHistoryEnabled() == isHistoryEnabled_) return;
        isHistoryEnabled_ = model_.voiceOperationHistoryEnabled();
        changes_.notify();
    });
}

GeneralSettingsPage::~GeneralSettingsPage() = default;

void GeneralSettingsPage::appear() {
    isShown_ = true;
    refresh();
}

void GeneralSettingsPage::disappear() { isShown_ = false; }

void GeneralSettingsPage::refresh() {
    updateLaunchAtLoginStatus();
    updateHideDockIconStatus();
    isPushToTalkEnabled_ = StorageKeys.transcriptionKeyboardPushToTalk.read(defaults_);
    isFullPrivacyModeEnabled_ = StorageKeys.fullPrivacyModeEnabled.read(defaults_);
    isAnalyticsEventsEnabled_ = StorageKeys.analyticsEventsEnabled.read(defaults_);
    isHistoryEnabled_ = model_.voiceOperationHistoryEnabled();
    changes_.notify();
}

void GeneralSettingsPage::updateLaunchAtLoginStatus() {
    isLaunchAtLoginEnabled_ = platform::LoginItem::mainApp().status() == platform::LoginItemStatus::enabled;
}

void GeneralSettingsPage::updateHideDockIconStatus() { isHideDockIconEnabled_ = StorageKeys.hideDockIcon.read(defaults_); }

void GeneralSettingsPage::readTheme() {
    appThemeMode_ = StorageKeys.appTheme.read(defaults_);
    changes_.notify();
}

// The selection moves only when the notification comes back, so it always shows what is stored.
void GeneralSettingsPage::chooseTheme(const std::string& tag) {
    StorageKeys.appTheme.write(tag, defaults_);
    base::NotificationCenter::defaultCenter().post(themeChangedNotification);
}

void GeneralSettingsPage::setLaunchAtLoginEnabled(bool enabled) {
    isLaunchAtLoginEnabled_ = enabled;
    toggleLaunchAtLogin(enabled);
    changes_.notify();
}

void GeneralSettingsPage::toggleLaunchAtLogin(bool enabled) {
    const platform::LoginItem& item = platform::LoginItem::mainApp();
    try {
        if (enabled)
            item.registerItem();
        else
            item.unregisterItem();
    } catch (const std::exception& error) {
        std::cout << "Failed to " << (enabled ? "register" : "unregister") << " launch at login helper: " << error.what() << std::endl;
        updateLaunchAtLoginStatus();
    }
}

void GeneralSettingsPage::setHideDockIconEnabled(bool enabled) {
    isHideDockIconEnabled_ = enabled;
    toggleHideDockIcon(enabled);
    changes_.notify();
}

void GeneralSettingsPage::toggleHideDockIcon(bool enabled) {
    StorageKeys.hideDockIcon.write(enabled, defaults_);
    platform::Workspace& workspace = platform::ui::workspace();
    const auto wanted = enabled ? platform::ActivationPolicy::accessory : platform::ActivationPolicy::regular;
    if (workspace.activationPolicy() == wanted) return;
    workspace.setActivationPolicy(wanted);
    if (wanted == platform::ActivationPolicy::regular) workspace.activateIgnoringOtherApps();
}

void GeneralSettingsPage::setPushToTalkEnabled(bool enabled) {
    isPushToTalkEnabled_ = enabled;
    StorageKeys.transcriptionKeyboardPushToTalk.write(enabled, defaults_);
    changes_.notify();
}

void GeneralSettingsPage::checkForUpdates() { model_.checkForUpdates(); }

void GeneralSettingsPage::setFullPrivacyModeEnabled(bool enabled) {
    if (enabled) {
        showFullPrivacyModeConfirmation_ = true;
        changes_.notify();
        return;
    }
    applyFullPrivacyMode(false);
}

void GeneralSettingsPage::confirmFullPrivacyMode() {
    showFullPrivacyModeConfirmation_ = false;
    applyFullPrivacyMode(true);
}

void GeneralSettingsPage::cancelFullPrivacyMode() {
    showFullPrivacyModeConfirmation_ = false;
    changes_.notify();
}

void GeneralSettingsPage::applyFullPrivacyMode(bool enabled) {
    isFullPrivacyModeEnabled_ = enabled;
    AppPrivacySettings::setFullPrivacyModeEnabled(enabled, defaults_);
    postPrivacyChange();
    changes_.notify();
}

void GeneralSettingsPage::setAnalyticsEventsEnabled(bool enabled) {
    if (enabled == isAnalyticsEventsEnabled_) return;
    isAnalyticsEventsEnabled_ = enabled;
    if (!StorageKeys.analyticsConsentCompleted.read(defaults_)) StorageKeys.analyticsConsentCompleted.write(true, defaults_);
    AppPrivacySettings::setAnalyticsEventsEnabled(enabled, defaults_);
    postPrivacyChange();
    changes_.notify();
}

void GeneralSettingsPage::setHistoryEnabled(bool enabled) {
    if (enabled) {
        model_.setVoiceOperationHistoryEnabled(true);
        return;
    }
    model_.refreshVoiceOperationHistoryEntries();
    const std::int64_t count = model_.voiceOperationHistoryEntriesTotalCount();
    model_.setVoiceOperationHistoryEnabled(false);
    if (count >= 1) {
        showHistoryClearConfirmation_ = true;
        changes_.notify();
    }
}

void GeneralSettingsPage::clearHistory() {
    showHistoryClearConfirmation_ = false;
    model_.clearAllVoiceOperationHistory();
    changes_.notify();
}

void GeneralSettingsPage::keepHistory() {
    showHistoryClearConfirmation_ = false;
    changes_.notify();
}

void GeneralSettingsPage::openPrivacyPolicy() const { platform::ui::workspace().open(AppPrivacySettings::privacyPolicyURL().absoluteString()); }

void GeneralSettingsPage::openReviewEvents() const { platform::ui::workspace().open(AppPrivacySettings::reviewEventsURL().absoluteString()); }

void GeneralSettingsPage::openSupportPage() const {
    if (auto url = base::URL::parse(supportPageURL())) platform::ui::workspace().open(url->absoluteString());
}

std::string GeneralSettingsPage::supportPageURL() { return "https://" + AppPrivacySettings::privacyPolicyURL().host() + "/support"; }

}  // namespace prefalda
