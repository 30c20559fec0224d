#pragma once

#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>

#include <QWidget>

#include <string>
#include <unordered_set>
#include <vector>

class QLabel;
class QPushButton;

namespace padquill {
class SiriRemoteWidget;
}

namespace prefalda {

class PrefaldaModelProtocol;
class MicrophoneWaveformView;

// The diagnostics popover's content: the microphone's state over its level view. Main thread.
class DeviceDebugPopover final : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 320;
    static constexpr int inset = 12;

    DeviceDebugPopover(bool isAudioCapturing, PrefaldaModelProtocol& model, QWidget* parent = nullptr);
    bool showsCapturing() const { return isAudioCapturing_; }
    void setAudioCapturing(bool isAudioCapturing);
    MicrophoneWaveformView* levels() const { return levels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isAudioCapturing_;
    QWidget* microphone_ = nullptr;
    MicrophoneWaveformView* levels_ = nullptr;
};

// The live test beside the installs: the remote lit by its held buttons and touches, its name,
// address and status, and a button that opens and closes the diagnostics popover (a click
// outside closes it too). Its host sets the values again after each change. Main thread.
class DeviceTestColumn final : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 250;

    struct Values {
        std::string deviceName;
        std::string addressText;
        std::string statusText;
        std::unordered_set<keelbase::RemoteCommand> activeButtons;
        std::vector<keelbase::SiriRemoteTouchPoint> activeTouches;
        bool isAudioCapturing = false;
        friend bool operator==(const Values&, const Values&) = default;
    };

    explicit DeviceTestColumn(PrefaldaModelProtocol& model, QWidget* parent = nullptr);
    ~DeviceTestColumn() override;

    void setValues(Values values);
    const Values& values() const { return values_; }

    bool isShowingDebugPopover() const { return popover_ != nullptr; }
    QWidget* popover() const { return popover_; }
    QPushButton* debugButton() const { return debug_; }
    padquill::SiriRemoteWidget* remote() const { return remote_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* addressLabel() const { return address_; }
    void toggleDebugPopover();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closePopover();

    PrefaldaModelProtocol& model_;
    Values values_;
    padquill::SiriRemoteWidget* remote_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* debug_ = nullptr;
    QWidget* popover_ = nullptr;
};

}  // namespace prefalda
