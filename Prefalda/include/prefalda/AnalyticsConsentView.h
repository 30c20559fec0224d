#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace platform {
class UserDefaults;
}

namespace prefalda {

// The one-time question whether analytics events may be sent. Either answer is stored, then
// "Mirelune.PrivacySettingsChanged" is posted, then `onComplete` runs. Escape answers
// "Don't allow", Return "Allow". Full privacy mode is left as it is. Main thread.
class AnalyticsConsentView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 440;
    static constexpr int padding = 28;

    AnalyticsConsentView(std::function<void()> onComplete, platform::UserDefaults& defaults, QWidget* parent = nullptr);

    void answer(bool allowed);
    QPushButton* dontAllowButton() const { return dontAllow_; }
    QPushButton* allowButton() const { return allow_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onComplete_;
    platform::UserDefaults& defaults_;
    QPushButton* dontAllow_ = nullptr;
    QPushButton* allow_ = nullptr;
};

}  // namespace prefalda
