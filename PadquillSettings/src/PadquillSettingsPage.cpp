/*
 * Holds the state of the settings page, which is the selected profile, the hovered command and
 * whether the sheet for adding an application shows. The picker entries, rows, status and remote
 * picture are worked out from it, the model and the binding store at each call. Methods that
 * change this state then notify through changes_, so that listeners can read the new values.
 * Cursor speed goes straight to the binding store without a notification from here.
 */
#include <padquillsettings/PadquillSettingsPage.h>

#include "PadquillSettingsStrings.h"

#include <padquillsettings/InstalledApplicationsHelper.h>
#include <padquillsettings/PadquillSettingsModelProtocol.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <base/RawValues.h>

#include <cmath>

namespace padquillsettings {

using keelbase::RemoteCommand;

// Both arguments are kept as references and have to outlive the page.
PadquillSettingsPage::PadquillSettingsPage(PadquillSettingsModelProtocol& model, SiriRemoteKeyBindingManager& bindingManager)
    : model_(model), bindingManager_(bindingManager) {}

std::string PadquillSettingsPage::globalProfile() { return SiriRemoteKeyBindingManager::globalProfileID; }

std::string PadquillSettingsPage::iconForCommand(RemoteCommand command) {
    // With no default case, a compiler can warn when a new command has no icon. The empty string
    // below is for a value outside the listed ones.
    switch (command) {
    case RemoteCommand::up: return "arrow.up";
    case RemoteCommand::down: return "arrow.down";
    case RemoteCommand::left: return "arrow.left";
    case RemoteCommand::right: return "arrow.right";
    case RemoteCommand::select: return "hand.tap.fill";
    case RemoteCommand::back: return "chevron.left";
    case RemoteCommand::home: return "tv";
    case RemoteCommand::playPause: return "playpause.fill";
    case RemoteCommand::volumeUp: return "plus";
    case RemoteCommand::volumeDown: return "minus";
    case RemoteCommand::microphoneHold: return "mic.fill";
    case RemoteCommand::mute: return "speaker.slash.fill";
    case RemoteCommand::power: return "power";
    }
    return {};
}

std::string PadquillSettingsPage::batterySymbol(int level) {
    // Each step takes in the levels around it: 14 gives 0, 15 gives 25, 64 gives 50 and 90 gives
    // 100. A level below 0 or above 100 ends up at the nearest end.
    const char* step = level <= 14 ? "0" : level <= 39 ? "25" : level <= 64 ? "50" : level <= 89 ? "75" : "100";
    return std::string("battery.") + step;
}

// Entries marked true have no text or tag and part the groups. Without custom profiles there are
// three entries; with two there are six: global, divider, two profiles, divider, add.
std::vector<PadquillSettingsPage::PickerEntry> PadquillSettingsPage::pickerEntries() const {
    std::vector<PickerEntry> entries{{false, localized("SiriRemote.GlobalProfileOption"), globalProfile()}};
    const auto profiles = bindingManager_.customProfileAppBundleIDs();
    if (!profiles.empty()) {
        entries.push_back({true, {}, {}});
        for (const auto& id : profiles) entries.push_back({false, InstalledApplicationsHelper::appName(id), id});
    }
    entries.push_back({true, {}, {}});
    entries.push_back({false, localized("SiriRemote.AddApplicationOption"), addNewProfileSentinel});
    return entries;
}

std::string PadquillSettingsPage::selectedProfileTitle() const {
    if (selectedProfile_ == globalProfile()) return localized("SiriRemote.GlobalProfileOption");
    return InstalledApplicationsHelper::appName(selectedProfile_);
}

void PadquillSettingsPage::select(const std::string& tag) {
    // The sentinel is not a profile: it opens the sheet and leaves the selection alone, so
    // cancelling returns to the profile selected before.
    if (tag == addNewProfileSentinel) {
        setSheetShown(true);
        return;
    }
    // Choosing the current profile again notifies nobody, so a picker being set from this state
    // does not start another round.
    if (tag == selectedProfile_) return;
    selectedProfile_ = tag;
    changes_.notify();
}

void PadquillSettingsPage::deleteSelectedProfile() {
    // The identifier is copied because the next line overwrites it. The selection moves to the
    // global profile before the removal, so the page does not point at a profile that is gone.
    const std::string removed = selectedProfile_;
    selectedProfile_ = globalProfile();
    changes_.notify();
    bindingManager_.removeProfile(removed);
}

std::string PadquillSettingsPage::profileDescription() const {
    const std::string name =
        selectedProfile_ == globalProfile() ? localized("SiriRemote.GlobalProfileLabel") : InstalledApplicationsHelper::appName(selectedProfile_);
    return localized("SiriRemote.ProfileDescriptionFormat", {name});
}

double PadquillSettingsPage::cursorSpeed() const { return bindingManager_.cursorSpeed(selectedProfile_); }

std::string PadquillSettingsPage::cursorSpeedText() const {
    // A hair above the product, so that 0.29 (28.999… in binary) shows 29% while 2.995 still shows 299%.
    return std::to_string(static_cast<long long>(std::trunc(cursorSpeed() * 100 + 1e-9))) + "%";
}

// The selected profile is read when the binding is used, so one binding follows later selections.
// It captures this and must not outlive the page.
platform::ui::Binding<double> PadquillSettingsPage::cursorSpeedBinding() const {
    return {[this] { return cursorSpeed(); }, [this](const double& speed) { bindingManager_.setCursorSpeed(speed, selectedProfile_); }};
}

void PadquillSettingsPage::resetCursorSpeed() { bindingManager_.setCursorSpeed(1.0, selectedProfile_); }

padquill::SiriRemoteView PadquillSettingsPage::remotePicture() const {
    padquill::SiriRemoteView picture;
    picture.isConnected = model_.connectedDevice().has_value();
    picture.activeButtons = model_.activePressedButtons();
    // Hovering over a row lights its button in the picture as if it were pressed. This changes the
    // picture's buttons, not the model's.
    if (hoveredCommand_) picture.activeButtons.insert(*hoveredCommand_);
    picture.activeTouches = model_.activeTouches();
    picture.showStatusTag = false;
    picture.showsSettingsButton = true;
    return picture;
}

PadquillSettingsPage::Status PadquillSettingsPage::status() const {
    const auto device = model_.connectedDevice();
    if (!device) return {false, localized("SiriRemote.DisconnectedStatus"), std::nullopt, std::nullopt};
    Status status{true, device->name, std::nullopt, std::nullopt};
    // With no known level both battery fields stay empty, which keeps an unknown charge apart from
    // 0%.
    if (device->batteryLevel) {
        status.batterySymbol = batterySymbol(*device->batteryLevel);
        status.batteryText = std::to_string(*device->batteryLevel) + "%";
    }
    return status;
}

// Each row carries the profile and hover state of this moment, so the rows have to be fetched
// again after either changes. Their hover callbacks capture this and must not be called after the
// page is gone.
std::vector<CommandBindingRow> PadquillSettingsPage::rows() {
    const auto prompts = model_.transcriptionPrompts();
    std::vector<CommandBindingRow> rows;
    for (const auto command : base::allCases<RemoteCommand>()) {
        rows.push_back({command, selectedProfile_, iconForCommand(command), &bindingManager_, hoveredCommand_ == command,
                        [this, command](bool isHovered) { setHovered(command, isHovered); }, prompts});
    }
    return rows;
}

void PadquillSettingsPage::setHovered(RemoteCommand command, bool isHovered) {
    // Leaving clears the hover whichever command it comes from. Moving between rows works because
    // Qt sends the leave event of the old widget before the enter event of the new one.
    const auto hovered = isHovered ? std::optional(command) : std::nullopt;
    if (hovered == hoveredCommand_) return;
    hoveredCommand_ = hovered;
    changes_.notify();
}

// The profile is added before it is selected, and the one notification from setSheetShown() comes
// last, so listeners see the new profile, the selection and the closed sheet together.
void PadquillSettingsPage::addApplication(const InstalledApp& app) {
    bindingManager_.addProfile(app.bundleIdentifier);
    selectedProfile_ = app.bundleIdentifier;
    setSheetShown(false);
}

void PadquillSettingsPage::cancelAddApplication() { setSheetShown(false); }

void PadquillSettingsPage::setSheetShown(bool shown) {
    showingAddAppSheet_ = shown;
    changes_.notify();
}

}  // namespace padquillsettings
