#pragma once

#include <keelbase/audio/AudioInputDevice.h>

#include <platform/Scheduler.h>
#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Binding.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {
struct SonatraSettings;
}

namespace platform {
class MicrophoneSource;
}

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// The dictation page without its widgets: the remote's state, the microphone access card and
// the microphone priority list with its automatic row, drag and drop and selection. Every
// change is one write of the whole settings value through the model. While shown, the access
// is read again every half second on platform::Scheduler; a change slides the card in or out.
// Main thread.
class DictationSettingsPage {
public:
    using Device = keelbase::AudioInputDevice;

    static constexpr double permissionCheckInterval = 0.5;

    DictationSettingsPage(SonatraSettingsModelProtocol& model, platform::ui::Binding<std::optional<std::string>> dragOverDeviceID,
                          std::shared_ptr<platform::MicrophoneSource> microphone);
    ~DictationSettingsPage();
    DictationSettingsPage(const DictationSettingsPage&) = delete;
    DictationSettingsPage& operator=(const DictationSettingsPage&) = delete;

    SonatraSettingsModelProtocol& model() const { return model_; }

    // The page comes on screen: access read again, routes refreshed, the settings sanitized,
    // the access check started. Leaving it stops the check.
    void appear();
    void disappear();

    // Derived values, read afresh on every call.
    std::vector<Device> systemTranscriptionInputDevices() const;
    std::optional<Device> siriRemoteVirtualMicrophone() const;
    // The system microphones in the order of the stored priority (else the selected one first),
    // then those the priority misses, in the model's order.
    std::vector<Device> orderedTranscriptionInputDevices() const;
    bool isAutoDetectingTranscriptionInputDevice() const;
    std::optional<Device> automaticTranscriptionInputDevice() const;
    std::string automaticTranscriptionInputTitle() const;
    std::string automaticTranscriptionInputSubtitle() const;
    bool isSelected(const Device& device) const;

    // The remote row.
    std::string remoteTitle() const;
    std::string remoteSubtitle() const;
    // The battery level shown while connected (100 while unknown) and its symbol.
    int batteryLevel() const;
    static std::string batterySymbolName(int level);

    // Operations of the rows.
    void selectAutomaticTranscriptionInputDevice();
    void selectTranscriptionInputDevice(const Device& device);
    // Moves the rows at `from` to the offset `to`, counted in the list before the move.
    void moveTranscriptionInputDevices(const std::vector<std::size_t>& from, std::size_t to);
    void updateTranscriptionInputPriority(const std::vector<Device>& devices);
    // Takes the virtual microphone out of the stored priority and selection; writes only when
    // that changes something.
    void sanitizeTranscriptionInputSettings();

    // A drop of plain-text items on the row of `rowUID`; whether it was taken.
    bool drop(const std::vector<std::string>& items, const std::string& rowUID);
    // A drag enters (true) or leaves (false) the row of `rowUID`.
    void setDropTargeted(const std::string& rowUID, bool targeted);
    std::optional<std::string> dragOverDeviceID() const { return dragOverDeviceID_.get(); }

    // Microphone access.
    bool isMicrophoneGranted() const { return isMicrophoneGranted_; }
    // How far the access card is shown, 0 to 1; it springs when the access changes.
    double permissionCardPresence() const { return cardPresence_.value(); }
    bool isPermissionCardAnimating() const { return cardPresence_.isAnimating(); }
    // Asks for access off the main thread (the request blocks); the check shows the outcome.
    void requestMicrophoneAccess();
    // Called whenever the page's own state (access, card presence) changes.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    bool readGranted() const;
    void scheduleCheck();
    void checkPermission();
    void writeSettings(const std::function<void(keelbase::SonatraSettings&)>& change);

    SonatraSettingsModelProtocol& model_;
    platform::ui::Binding<std::optional<std::string>> dragOverDeviceID_;
    std::shared_ptr<platform::MicrophoneSource> microphone_;
    bool isMicrophoneGranted_;
    platform::ui::AnimatedValue<double> cardPresence_;
    platform::TimerHandle check_;
    bool shown_ = false;
    std::function<void()> onChange_;
};

}  // namespace sonatrasettings
