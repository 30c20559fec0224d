#pragma once

#include <mirelunefeature/popover/MireluneRootViewModel.h>

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace padquill {
class SiriRemoteWidget;
}

namespace mirelunefeature {

class MacGlassButtonStyle;
class MireluneDashboardModel;

// The popover's column, 200 wide with 16 above and below: the Accessibility prompt on glass,
// the update banner, and the remote lit by the dashboard's held buttons and touches. Its first
// showing runs the one-time load. The dashboard's changes of one turn reach the remote together
// on the next, so the remote's connected look moves with what changed beside it: easing in and
// out over 0.3 s when the listening state did, on a spring (response 0.3, damping 0.8) when the
// capture state did, at once otherwise. Main thread.
class MireluneRootView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize remoteSize{150, 430};

    // Over the shared dashboard.
    explicit MireluneRootView(QWidget* parent = nullptr);
    // Over `model`, its accessibility seam and its defaults.
    explicit MireluneRootView(MireluneDashboardModel& model, QWidget* parent = nullptr);
    explicit MireluneRootView(std::unique_ptr<MireluneRootViewModel> viewModel, QWidget* parent = nullptr);
    ~MireluneRootView() override;

    MireluneRootViewModel& viewModel() const { return *viewModel_; }
    QWidget* accessibilityPrompt() const { return prompt_; }
    QPushButton* grantButton() const { return grant_; }
    MacGlassButtonStyle* updateBanner() const { return banner_; }
    padquill::SiriRemoteWidget* remote() const { return remote_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void scheduleRemoteRefresh();
    void refreshRemote();

    std::unique_ptr<MireluneRootViewModel> viewModel_;
    QWidget* prompt_ = nullptr;
    QPushButton* grant_ = nullptr;
    MacGlassButtonStyle* banner_ = nullptr;
    QWidget* bannerRow_ = nullptr;
    padquill::SiriRemoteWidget* remote_ = nullptr;
    bool hasAppeared_ = false;
    bool remoteRefreshPending_ = false;
    bool shownListening_ = false;
    bool shownCapturing_ = false;
};

}  // namespace mirelunefeature
