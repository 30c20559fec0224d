#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/settings/DashboardTestRecordingProperties.h>

#include "dashboard/ObservedRow.h"

#include <base/CancellationToken.h>

#include <QObject>

#include <functional>
#include <memory>

namespace platform {
class Scheduler;
}
namespace platform::ui {
class Sound;
}

namespace mirelunefeature {

// The voice page's microphone test: a recording of the decoded blocks and its playback with a
// progress. It keeps the recording, its peaks, the playback's progress and task, and signals
// their changes; the dashboard re-exposes both under the same names. The capture, the sound that
// plays (voice input's, shared with the speech test) and the panels a recording clears it reaches
// through its seams. Its playback ends with it. Main thread.
class DashboardTestRecording final : public QObject {
    Q_OBJECT

public:
    struct Seams {
        platform::Scheduler* scheduler = nullptr;  // the progress's pace
        ObservedRow<std::shared_ptr<platform::ui::Sound>> sound;  // the captured audio that plays, read and assigned
        std::function<void()> beginCapture;  // unless the capture runs already
        std::function<void()> endCapture;
        std::function<void()> clearPanels;  // the capture panels and the result go when a recording starts
    };

    explicit DashboardTestRecording(Seams seams);
    // The playback's progress stops.
    ~DashboardTestRecording() override;
    DashboardTestRecording(const DashboardTestRecording&) = delete;
    DashboardTestRecording& operator=(const DashboardTestRecording&) = delete;

    MIRELUNE_TEST_RECORDING_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    MIRELUNE_TEST_RECORDING_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    void endProgress();
    // Moves the progress towards 1 while `sound` plays and its time runs, shows 1.0 briefly at the
    // end, then 0.
    QCoro::Task<void> followPlayback(std::shared_ptr<platform::ui::Sound> sound, double duration, DashboardTask task);

    Seams seams_;
    MIRELUNE_TEST_RECORDING_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    base::CancellationToken lifetime_;  // cancelled when this object goes, and the playback's progress with it
};

}  // namespace mirelunefeature
