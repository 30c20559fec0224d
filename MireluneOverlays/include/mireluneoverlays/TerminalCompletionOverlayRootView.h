#pragma once

#include <QWidget>

#include <functional>
#include <string>

namespace mireluneoverlays {

class AutomationCompletionCountdownControl;

// The completion badge's content: a green check and the run's title (at most two lines) above
// the ten-second auto-close countdown, on a dark rounded card. A click anywhere but on the
// countdown calls `onClose`; the countdown calls it when it runs out. Main thread.
class TerminalCompletionOverlayRootView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int countdownSeconds = 10;
    static constexpr int maximumTitleLines = 2;

    TerminalCompletionOverlayRootView(std::string title, std::function<void()> onClose, QWidget* parent = nullptr);

    AutomationCompletionCountdownControl& countdown() const { return *countdown_; }
    // The title's lines as drawn, the last one elided when the title is longer.
    const QStringList& shownTitleLines() const { return titleLines_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOut();
    QRectF cardRect() const;
    double titleHeight() const;

    std::string title_;
    std::function<void()> onClose_;
    AutomationCompletionCountdownControl* countdown_;
    QStringList titleLines_;
    double contentTop_ = 0;
};

}  // namespace mireluneoverlays
