#pragma once

#include <mirelunefeature/root/MireluneRootViewModel.h>

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace padquill {
class SiriRemoteWidget;
}

namespace mirelunefeature {

class MacGlassButtonStyle;

// The popover's column, 200 wide with 16 above and below: the Accessibility prompt on glass,
// the update banner, and the remote lit by the dashboard's held buttons and touches. Its first
// showing runs the one-time load. Main thread.
class MireluneRootView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize remoteSize{150, 430};

    // Over the shared dashboard, its accessibility seam and the standard defaults.
    explicit MireluneRootView(QWidget* parent = nullptr);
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
    void refreshRemote();

    std::unique_ptr<MireluneRootViewModel> viewModel_;
    QWidget* prompt_ = nullptr;
    QWidget* promptGlass_ = nullptr;
    QPushButton* grant_ = nullptr;
    MacGlassButtonStyle* banner_ = nullptr;
    QWidget* bannerRow_ = nullptr;
    padquill::SiriRemoteWidget* remote_ = nullptr;
    bool hasAppeared_ = false;
};

}  // namespace mirelunefeature
