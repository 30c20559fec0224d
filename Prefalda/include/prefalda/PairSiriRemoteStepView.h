#pragma once

#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace prefalda {

class DeviceTestColumn;
class EnhanceYourSetupSectionWidget;
class OnboardingView;
class PairingGuideView;
class PairingScanList;

// The assistant's pairing step: the guide over the scan list while no remote is paired, else the
// optional installs beside the live test column. Redrawn at every change of the assistant or its
// model. Main thread.
class PairSiriRemoteStepView final : public QWidget {
    Q_OBJECT

public:
    explicit PairSiriRemoteStepView(OnboardingView& view, QWidget* parent = nullptr);

    bool showsConnectedLayout() const;
    PairingGuideView* guide() const { return guide_; }
    PairingScanList* scanList() const { return scanList_; }
    EnhanceYourSetupSectionWidget* installs() const { return installs_; }
    DeviceTestColumn* testColumn() const { return testColumn_; }

private:
    void refresh();

    OnboardingView& view_;
    QStackedWidget* layouts_ = nullptr;
    PairingGuideView* guide_ = nullptr;
    PairingScanList* scanList_ = nullptr;
    EnhanceYourSetupSectionWidget* installs_ = nullptr;
    DeviceTestColumn* testColumn_ = nullptr;
    std::optional<std::array<bool, 4>> shownInstallFlags_;
};

// The welcome step's remote card: green with the remote's name once one is paired.
class SiriRemoteWelcomeSection final : public QWidget {
    Q_OBJECT

public:
    explicit SiriRemoteWelcomeSection(OnboardingView& view, QWidget* parent = nullptr);
    bool showsPaired() const { return isPaired_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    OnboardingView& view_;
    bool isPaired_ = false;
    QLabel* name_ = nullptr;
    QLabel* badge_ = nullptr;
};

// The finished step: the badge, the texts and the four summary lines.
class FinishedStepView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int chipWidth = 320;

    explicit FinishedStepView(OnboardingView& view, QWidget* parent = nullptr);
    // One summary line: a check or a dashed circle, then the label.
    static QWidget* summaryChip(const std::string& label, bool isOK);

private:
    void refresh();

    OnboardingView& view_;
    QVBoxLayout* chips_ = nullptr;
};

}  // namespace prefalda
