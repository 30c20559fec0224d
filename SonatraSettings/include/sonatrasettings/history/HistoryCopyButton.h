#pragma once

#include <platform/Scheduler.h>
#include <platform/ui/AnimatedValue.h>

#include <QAbstractButton>

#include <functional>
#include <string>

namespace sonatrasettings {

// An icon button that runs its action and then shows a checkmark for one second after the
// last press; a press within the second starts it anew. Leaving the screen ends the wait.
// Main thread.
class HistoryCopyButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Size { regular, small };
    HistoryCopyButton(std::string systemImage, Size size, std::string help, std::string accessibilityLabel, std::function<void()> action,
                      platform::Scheduler& scheduler = platform::Scheduler::shared(), QWidget* parent = nullptr);
    ~HistoryCopyButton() override;

    bool isCopied() const { return isCopied_; }
    void showCopiedFeedback();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setCopied(bool copied);

    std::string systemImage_;
    Size size_;
    std::function<void()> action_;
    platform::Scheduler& scheduler_;
    bool isCopied_ = false;
    bool isHovered_ = false;
    platform::TimerHandle feedbackTask_;
    platform::ui::AnimatedValue<double> bounce_;
};

}  // namespace sonatrasettings
