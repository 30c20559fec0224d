#pragma once

#include <sonatrasettings/debugger/DebuggerValues.h>

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace sonatrasettings {

// The pipeline debugger's bar over the frosted material: title, a status dot that pulses while
// audio is captured, the status, and the primary button.
class DebuggerToolbar final : public QWidget {
    Q_OBJECT

public:
    DebuggerToolbar(DebuggerToolbarModel toolbar, std::function<void()> onPrimaryAction, QWidget* parent = nullptr);

    void setToolbar(const DebuggerToolbarModel& toolbar);
    const DebuggerToolbarModel& toolbar() const { return toolbar_; }
    QPushButton* primaryButton() const { return button_; }
    QString shownStatus() const;
    bool isPulsing() const { return pulse_.isAnimating(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class StatusDot;

    void styleButton();

    DebuggerToolbarModel toolbar_;
    bool shown_ = false;
    QLabel* title_;
    QLabel* status_;
    StatusDot* dot_;
    QPushButton* button_;
    platform::ui::AnimatedValue<double> pulse_;
};

}  // namespace sonatrasettings
