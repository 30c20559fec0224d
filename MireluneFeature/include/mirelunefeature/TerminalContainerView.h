#pragma once

#include <mirelunefeature/TerminalViewModel.h>

#include <QPointer>
#include <QWidget>

#include <optional>

class QKeyEvent;
class QWheelEvent;

namespace mirelunefeature {

class GhosttyTerminalSession;
class TerminalTextView;

// Shows a session's screen in its text view, follows the session's changes, reports the grid
// that fits to the session and sends it keys and scrolling. Main thread.
class TerminalContainerView final : public QWidget {
    Q_OBJECT
public:
    explicit TerminalContainerView(QWidget* parent = nullptr);

    void setSession(GhosttyTerminalSession* session);
    void setFontSize(double fontSize);

    void updateContent();
    void refreshContent();
    void reportTerminalSizeIfNeeded(bool force);
    TerminalCellMetrics terminalCellMetrics() const;
    // Whether the wheel event scrolled the terminal.
    bool handleTerminalScroll(const QWheelEvent& event);
    // Whether the key press went to the terminal.
    bool handleKeyPress(const QKeyEvent& event);

    TerminalTextView* textView() const { return textView_; }
    const std::optional<TerminalGridSize>& lastReportedGridSize() const { return lastReportedGridSize_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double fontSize_ = 11;
    QPointer<GhosttyTerminalSession> session_;
    TerminalTextView* textView_;
    QList<QMetaObject::Connection> cancellables_;
    std::optional<TerminalGridSize> lastReportedGridSize_;
};

}  // namespace mirelunefeature
