#pragma once

#include <sonatrasettings/dictation/DictationSettingsPage.h>
#include <sonatrasettings/dictation/MicrophoneTestSection.h>

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace sonatrasettings {

class SonatraSettingsContainerModel;
class SonatraSettingsContainerState;
class TranscriptionInputRow;
class WaveformWidget;

// The dictation page: the remote group, the microphone access card while access is missing,
// the microphone priority list and the microphone test. It re-reads the model on every change
// while shown (else once it is shown again), draws again only what changed, and writes only on
// user input; being shown sanitizes the stored microphone settings. Main thread.
class DictationSettingsPageWidget final : public QWidget {
    Q_OBJECT

public:
    DictationSettingsPageWidget(std::unique_ptr<DictationSettingsPage> page, QWidget* parent = nullptr);
    ~DictationSettingsPageWidget() override;

    // The container's page: over the shared model, the container's drag-over state and the
    // audio server's microphone access.
    static QWidget* make(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state);

    DictationSettingsPage& page() const { return *page_; }
    QWidget* permissionCard() const { return cardSlot_; }
    QPushButton* grantButton() const { return grantButton_; }
    // The automatic row, then one row per listed microphone; none without microphones.
    std::vector<TranscriptionInputRow*> visibleRows() const;
    TranscriptionInputRow* rowOf(const std::string& uid) const;
    QAbstractButton* recordButton() const { return recordButton_; }
    QAbstractButton* playButton() const { return playButton_; }
    WaveformWidget* waveform() const { return waveform_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeRemoteGroup();
    QWidget* makePermissionCard();
    QWidget* makePriorityGroup();
    QWidget* makeTestGroup();
    void refresh();
    void refreshRows();
    void refreshCard();

    std::unique_ptr<DictationSettingsPage> page_;
    MicrophoneTestSection test_;
    std::optional<MicrophoneTestSection::Buttons> shownButtons_;
    QWidget* remoteRow_ = nullptr;
    QWidget* cardSlot_ = nullptr;
    QWidget* card_ = nullptr;
    QPushButton* grantButton_ = nullptr;
    QWidget* noMicrophoneText_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    TranscriptionInputRow* automaticRow_ = nullptr;
    QWidget* automaticDivider_ = nullptr;
    std::vector<TranscriptionInputRow*> deviceRows_;
    std::vector<QWidget*> deviceDividers_;
    QAbstractButton* recordButton_ = nullptr;
    QAbstractButton* playButton_ = nullptr;
    WaveformWidget* waveform_ = nullptr;
};

}  // namespace sonatrasettings
