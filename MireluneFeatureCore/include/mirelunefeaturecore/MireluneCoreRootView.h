#pragma once

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

#include <functional>
#include <memory>

namespace padquill {
class SiriRemoteWidget;
}
namespace platform {
class Accessibility;
class SyntheticInput;
}  // namespace platform
namespace prefalda {
class PermissionGuidancePresenter;
}

namespace mirelunefeaturecore {

class AccessibilityPermissionPrompt;
class CoreSiriWaveView;
class MireluneCoreDashboardModel;

// The reduced dashboard's one view, 200 wide with 16 above and below: the Accessibility prompt
// while the program is not trusted, the remote lit by the model's buttons and touches, and the
// level bar while the remote's voice is captured. Its first showing marks the model loaded; the
// trust is read at creation, after the grant button and at each activation. Main thread.
class MireluneCoreRootView final : public QWidget {
    Q_OBJECT

public:
    struct Seams {
        std::shared_ptr<platform::Accessibility> accessibility;
        std::shared_ptr<platform::SyntheticInput> input;  // where the pointer is, for the guidance's anchor
        std::function<std::unique_ptr<prefalda::PermissionGuidancePresenter>()> makeGuidance;  // made at the first grant
    };

    static constexpr int columnWidth = 200;
    static constexpr QSize remoteSize{150, 430};
    static constexpr int waveRowHeight = 40;
    static constexpr QSize waveSize{102, 8};

    // Over the shared model and the desktop.
    explicit MireluneCoreRootView(QWidget* parent = nullptr);
    MireluneCoreRootView(MireluneCoreDashboardModel& model, Seams seams, QWidget* parent = nullptr);
    ~MireluneCoreRootView() override;

    bool isAccessibilityAllowed() const { return isAccessibilityAllowed_; }
    AccessibilityPermissionPrompt* accessibilityPrompt() const { return prompt_; }
    padquill::SiriRemoteWidget* remote() const { return remote_; }
    CoreSiriWaveView* wave() const { return wave_; }
    // 1 while the level bar is fully in, 0 once it has left; the insert and removal spring.
    double wavePresence() const { return wavePresence_.value(); }

    void applicationDidBecomeActive();
    void grantAccess();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshTrust();
    void refreshRemote();
    void refreshWave();

    MireluneCoreDashboardModel& model_;
    Seams seams_;
    std::unique_ptr<prefalda::PermissionGuidancePresenter> guidance_;
    bool isAccessibilityAllowed_ = false;
    bool hasAppeared_ = false;
    AccessibilityPermissionPrompt* prompt_ = nullptr;
    padquill::SiriRemoteWidget* remote_ = nullptr;
    QWidget* waveRow_ = nullptr;
    CoreSiriWaveView* wave_ = nullptr;
    platform::ui::AnimatedValue<double> wavePresence_;
};

}  // namespace mirelunefeaturecore
