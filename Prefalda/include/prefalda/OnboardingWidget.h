#pragma once

#include <prefalda/OnboardingView.h>

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace prefalda {

class PermissionsOverviewWidget;
class OnboardingProgressBar;

// The setup assistant's window content: header, the step's content, the error banner, the
// three-segment progress bar and the footer with Back, Continue and Finish, all redrawn from its
// OnboardingView. Showing and hiding it are the assistant's appearance and disappearance. The
// welcome step's remote card, the pairing step and the finished step fill their places; a host
// may put other content there. Main thread.
class OnboardingWidget final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize minimumContentSize{820, 640};

    explicit OnboardingWidget(OnboardingView& view, QWidget* parent = nullptr);
    ~OnboardingWidget() override;

    void setWelcomeRemoteSection(QWidget* content);
    void setPairingContent(QWidget* content);
    void setFinishedContent(QWidget* content);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QWidget* errorBanner() const { return banner_; }
    QLabel* errorText() const { return bannerText_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* continueButton() const { return continue_; }
    QPushButton* finishButton() const { return finish_; }
    PermissionsOverviewWidget* permissions() const { return permissions_; }
    OnboardingProgressBar* progressBar() const { return progress_; }
    QWidget* currentStepContent() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeWelcomeStep();
    QWidget* makeFooter();
    void refresh();
    static void place(QVBoxLayout* slot, QWidget* content);

    OnboardingView& view_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QWidget* header_ = nullptr;
    QStackedWidget* steps_ = nullptr;
    QVBoxLayout* remoteSlot_ = nullptr;
    QVBoxLayout* pairingSlot_ = nullptr;
    QVBoxLayout* finishedSlot_ = nullptr;
    QWidget* banner_ = nullptr;
    QLabel* bannerText_ = nullptr;
    PermissionsOverviewWidget* permissions_ = nullptr;
    OnboardingProgressBar* progress_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* continue_ = nullptr;
    QPushButton* finish_ = nullptr;
    std::optional<platform::ui::ColorScheme> appliedScheme_;
    bool schemeApplied_ = false;
};

}  // namespace prefalda
