/*
 * Holds the state and rules behind the dictation settings: the microphone permission and its card,
 * the order of preferred inputs, drag and drop within that order, and the texts of the remote's
 * row. The owner brackets visibility with appear() and disappear(), and between them a repeating
 * check follows the permission. The device order is derived afresh from the attached devices and
 * the saved preference, and edits go back to the model as a whole settings value. Only system
 * microphones take part in the order; the remote's virtual one is kept out of it.
 */
#include <sonatrasettings/dictation/DictationSettingsPage.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include "SonatraSettingsStrings.h"

#include <platform/MicrophoneSource.h>
#include <platform/ui/Animation.h>

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace sonatrasettings {

namespace {

using keelbase::AudioInputRouteKind;
using Device = DictationSettingsPage::Device;

const platform::ui::Animation permissionCardSpring = platform::ui::Animation::spring(0.35, 0.8);

// Gives the first match; callers use the result both as a position and as a plain test of
// membership.
std::optional<std::size_t> indexOfUID(const std::vector<Device>& devices, const std::string& uid) {
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const Device& device) { return device.uid == uid; });
    if (found == devices.end()) return std::nullopt;
    return static_cast<std::size_t>(found - devices.begin());
}

}  // namespace

// Reading the permission needs microphone_, and the card's starting presence needs the permission,
// so the class has to declare the three in that order. The microphone must not be null. A presence
// of 0 means the card is gone, 1 that it is fully shown.
DictationSettingsPage::DictationSettingsPage(SonatraSettingsModelProtocol& model,
                                             platform::ui::Binding<std::optional<std::string>> dragOverDeviceID,
                                             std::shared_ptr<platform::MicrophoneSource> microphone)
    : model_(model),
      dragOverDeviceID_(std::move(dragOverDeviceID)),
      microphone_(std::move(microphone)),
      isMicrophoneGranted_(readGranted()),
      cardPresence_(isMicrophoneGranted_ ? 0.0 : 1.0, [this](const double&) {
          // The callback is empty until the owner sets one, and again once the owner has cleared
          // it.
          if (onChange_) onChange_();
      }) {}

// The pending check holds a bare pointer to this page, so it must not fire after the page is gone.
DictationSettingsPage::~DictationSettingsPage() { check_.cancel(); }

bool DictationSettingsPage::readGranted() const {
    return microphone_->authorizationStatus() == platform::MicrophoneAuthorization::authorized;
}

// Sets the card's presence without animation, so a page coming into view does not open with the
// card sliding. Repeated calls refresh everything again.
void DictationSettingsPage::appear() {
    isMicrophoneGranted_ = readGranted();
    cardPresence_.set(isMicrophoneGranted_ ? 0.0 : 1.0);
    model_.refreshAudioRoutes();
    sanitizeTranscriptionInputSettings();
    // A second appear() without a disappear() between must not start a second chain of checks.
    if (shown_) return;
    shown_ = true;
    scheduleCheck();
}

void DictationSettingsPage::disappear() {
    shown_ = false;
    check_.cancel();
}

// Each check books the next one, and check_ holds the latest booking, the one to cancel. shown_ is
// read after checkPermission(), whose callback could have led to the page being hidden.
void DictationSettingsPage::scheduleCheck() {
    check_ = platform::Scheduler::shared().after(platform::Duration(permissionCheckInterval), [this] {
        checkPermission();
        if (shown_) scheduleCheck();
    });
}

void DictationSettingsPage::checkPermission() {
    const bool granted = readGranted();
    // Without this return each check would start the animation again and notify the owner for
    // nothing.
    if (granted == isMicrophoneGranted_) return;
    isMicrophoneGranted_ = granted;
    cardPresence_.animate(granted ? 0.0 : 1.0, permissionCardSpring);
    if (onChange_) onChange_();
}

// Nothing waits for the answer here; a later checkPermission() sees the new status and folds the
// card away.
void DictationSettingsPage::requestMicrophoneAccess() {
    // The request blocks until the user answers; the source outlives the page if need be.
    (void)QtConcurrent::run([microphone = microphone_] { microphone->requestAccess(); });
}

// Derived values

std::vector<Device> DictationSettingsPage::systemTranscriptionInputDevices() const {
    std::vector<Device> devices;
    for (auto& device : model_.transcriptionInputDevices())
        if (device.kind == AudioInputRouteKind::systemMicrophone) devices.push_back(std::move(device));
    return devices;
}

std::optional<Device> DictationSettingsPage::siriRemoteVirtualMicrophone() const {
    for (auto& device : model_.transcriptionInputDevices())
        if (device.kind == AudioInputRouteKind::siriRemoteVirtualMicrophone) return std::move(device);
    return std::nullopt;
}

// Saved preferences come first, then the remaining microphones in system order. With preferences
// B, X, B and A, B, C attached, X is skipped as absent and the second B as a repeat, which gives
// B, A, C.
std::vector<Device> DictationSettingsPage::orderedTranscriptionInputDevices() const {
    const auto& settings = model_.sonatraSettings();
    std::vector<std::string> preference = settings.transcriptionInputDevicePriority;
    // Without a saved order, an explicitly chosen device leads the list.
    if (preference.empty() && settings.selectedTranscriptionInputDeviceID) preference = {*settings.selectedTranscriptionInputDeviceID};
    const auto system = systemTranscriptionInputDevices();
    std::vector<Device> ordered;
    for (const auto& uid : preference) {
        if (indexOfUID(ordered, uid)) continue;
        if (const auto index = indexOfUID(system, uid)) ordered.push_back(system[*index]);
    }
    for (const auto& device : system)
        if (!indexOfUID(ordered, device.uid)) ordered.push_back(device);
    return ordered;
}

bool DictationSettingsPage::isAutoDetectingTranscriptionInputDevice() const {
    return !model_.sonatraSettings().selectedTranscriptionInputDeviceID.has_value();
}

// Takes the first microphone marked as preferred, or else simply the first; none when no system
// microphone is attached.
std::optional<Device> DictationSettingsPage::automaticTranscriptionInputDevice() const {
    const auto system = systemTranscriptionInputDevices();
    if (system.empty()) return std::nullopt;
    const auto preferred = std::find_if(system.begin(), system.end(), [](const Device& device) { return device.isPreferred; });
    return preferred != system.end() ? *preferred : system.front();
}

std::string DictationSettingsPage::automaticTranscriptionInputTitle() const {
    if (const auto device = automaticTranscriptionInputDevice())
        return localizedFormat("Transcription.AutoDetectWithDeviceFormat", {device->name});
    return localized("Transcription.AutoDetectTitle");
}

std::string DictationSettingsPage::automaticTranscriptionInputSubtitle() const {
    const auto device = automaticTranscriptionInputDevice();
    // With no device at all the subtitle for the preferred case is used.
    const bool preferred = !device || (device->kind == AudioInputRouteKind::systemMicrophone && device->isPreferred);
    return localized(preferred ? "Transcription.AutoDetectPreferredSubtitle" : "Transcription.AutoDetectDefaultSubtitle");
}

// An empty selection equals no uid, so no device is marked while the input is chosen
// automatically.
bool DictationSettingsPage::isSelected(const Device& device) const {
    return model_.sonatraSettings().selectedTranscriptionInputDeviceID == device.uid;
}

// The remote row

std::string DictationSettingsPage::remoteTitle() const {
    if (const auto virtualMicrophone = siriRemoteVirtualMicrophone()) return virtualMicrophone->name;
    return "Mirelune Microphone";
}

std::string DictationSettingsPage::remoteSubtitle() const {
    if (!siriRemoteVirtualMicrophone()) return "Virtual microphone unavailable";
    return model_.isSiriRemoteConnected() ? "Connected" : "Waiting for Siri Remote";
}

// A level the model does not know reads as 100.
int DictationSettingsPage::batteryLevel() const { return model_.siriRemoteBatteryLevel().value_or(100); }

// Each limit is the lowest level that still gets its symbol: 90 gives the full one, 89 and 65 the
// next, 64 the half, and 14 the empty one.
std::string DictationSettingsPage::batterySymbolName(int level) {
    if (level >= 90) return "battery.100";
    if (level >= 65) return "battery.75";
    if (level >= 40) return "battery.50";
    if (level >= 15) return "battery.25";
    return "battery.0";
}

// Operations

void DictationSettingsPage::writeSettings(const std::function<void(keelbase::SonatraSettings&)>& change) {
    // The change is made on a copy and handed back in one call, so a change to several fields
    // reaches the model as one.
    auto settings = model_.sonatraSettings();
    change(settings);
    model_.setSonatraSettings(settings);
}

// The order is worked out before the selection is cleared, because with no saved order the
// selected device leads the list. With A and B attached and B selected, B, A is saved; cleared
// first, it would be A, B.
void DictationSettingsPage::selectAutomaticTranscriptionInputDevice() {
    std::vector<std::string> order;
    for (const auto& device : orderedTranscriptionInputDevices()) order.push_back(device.uid);
    writeSettings([&](keelbase::SonatraSettings& settings) {
        settings.transcriptionInputDevicePriority = order;
        settings.selectedTranscriptionInputDeviceID.reset();
    });
}

// The saved order is left alone, so choosing a device does not move its row unless no order has
// been saved yet.
void DictationSettingsPage::selectTranscriptionInputDevice(const Device& device) {
    writeSettings([&](keelbase::SonatraSettings& settings) { settings.selectedTranscriptionInputDeviceID = device.uid; });
}

// The target is a gap counted in the list before the move. Moving index 0 of A, B, C, D to 3 keeps
// B, C, D and lowers the offset from 3 to 2, as one moved item stood before the gap, giving B, C,
// A, D. Several moved items keep their order among themselves.
void DictationSettingsPage::moveTranscriptionInputDevices(const std::vector<std::size_t>& from, std::size_t to) {
    const auto devices = orderedTranscriptionInputDevices();
    std::vector<Device> moved, kept;
    // A target past the end means the end.
    std::size_t offset = std::min(to, devices.size());
    for (std::size_t index = 0; index < devices.size(); ++index) {
        const bool moving = std::find(from.begin(), from.end(), index) != from.end();
        (moving ? moved : kept).push_back(devices[index]);
        if (moving && index < to) --offset;
    }
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(offset), moved.begin(), moved.end());
    updateTranscriptionInputPriority(kept);
}

void DictationSettingsPage::updateTranscriptionInputPriority(const std::vector<Device>& devices) {
    std::vector<std::string> order;
    for (const auto& device : devices)
        if (device.kind == AudioInputRouteKind::systemMicrophone) order.push_back(device.uid);
    writeSettings([&](keelbase::SonatraSettings& settings) { settings.transcriptionInputDevicePriority = order; });
}

// Removes the virtual microphone from the saved order and selection, since it has its own row and
// is no choice in the list. Its uids are known only while the model lists it; otherwise nothing is
// touched.
void DictationSettingsPage::sanitizeTranscriptionInputSettings() {
    std::vector<std::string> virtualUIDs;
    for (const auto& device : model_.transcriptionInputDevices())
        if (device.kind == AudioInputRouteKind::siriRemoteVirtualMicrophone) virtualUIDs.push_back(device.uid);
    if (virtualUIDs.empty()) return;
    const auto isVirtual = [&](const std::string& uid) { return std::find(virtualUIDs.begin(), virtualUIDs.end(), uid) != virtualUIDs.end(); };
    auto settings = model_.sonatraSettings();
    const auto removed = std::erase_if(settings.transcriptionInputDevicePriority, isVirtual);
    const bool selectedVirtual = settings.selectedTranscriptionInputDeviceID && isVirtual(*settings.selectedTranscriptionInputDeviceID);
    if (selectedVirtual) settings.selectedTranscriptionInputDeviceID.reset();
    // Written back only when something was removed, so merely showing the page does not set the
    // settings.
    if (selectedVirtual || removed > 0) model_.setSonatraSettings(settings);
}

// Drag and drop

bool DictationSettingsPage::drop(const std::vector<std::string>& items, const std::string& rowUID) {
    // Cleared before any return, so a refused drop does not leave the row highlighted.
    dragOverDeviceID_.set(std::nullopt);
    if (items.empty() || items.front() == rowUID) return false;
    const auto devices = orderedTranscriptionInputDevices();
    const auto source = indexOfUID(devices, items.front());
    const auto destination = indexOfUID(devices, rowUID);
    // The dragged text may be no device's uid, or a device may have gone during the drag; both
    // refuse the drop.
    if (!source || !destination) return false;
    // The dragged row takes the place of the one it lands on. In A, B, C, dropping A on C passes 3
    // and gives B, C, A; dropping C on A passes 0 and gives C, A, B.
    moveTranscriptionInputDevices({*source}, *source < *destination ? *destination + 1 : *destination);
    return true;
}

void DictationSettingsPage::setDropTargeted(const std::string& rowUID, bool targeted) {
    // Leaving a row clears the highlight only if it is still that row's, so a late leave from the
    // old row cannot wipe out the new row's.
    if (targeted)
        dragOverDeviceID_.set(rowUID);
    else if (dragOverDeviceID_.get() == rowUID)
        dragOverDeviceID_.set(std::nullopt);
}

}  // namespace sonatrasettings
