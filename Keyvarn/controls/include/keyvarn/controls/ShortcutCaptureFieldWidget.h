#pragma once

#include <keyvarn/controls/BreathingContainerBorder.h>
#include <keyvarn/controls/ShortcutCaptureEscapeMonitor.h>
#include <keyvarn/controls/ShortcutCaptureField.h>
#include <keyvarn/controls/WindowFocusLossMonitor.h>

#include <QPointer>
#include <QWidget>

namespace keyvarn {

class GlassButton;

// Paints a ShortcutCaptureField row and calls its callbacks; the caller gives it a new value after
// each change of its state. While a chord waits for confirmation and the row is shown, Escape
// cancels; while the control is active, its window losing activation cancels.
class ShortcutCaptureFieldWidget final : public QWidget {
public:
    explicit ShortcutCaptureFieldWidget(ShortcutCaptureField field, QWidget* parent = nullptr);
    ~ShortcutCaptureFieldWidget() override;

    void setField(ShortcutCaptureField field);
    const ShortcutCaptureField& field() const { return field_; }
    bool hasEscapeMonitor() const { return escapeMonitor_.isInstalled(); }

    // The parts, for tests and for people driving it: null when not shown.
    QWidget* titleLabel() const { return title_; }
    QWidget* container() const { return container_; }
    QWidget* keycapArea() const { return keycapArea_; }
    GlassButton* assignButton() const { return assign_; }
    QWidget* confirmButton() const { return confirm_; }
    QWidget* cancelButton() const { return cancel_; }
    QWidget* clearButton() const { return clear_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void watchWindow();

    ShortcutCaptureField field_;
    ShortcutCaptureEscapeMonitor escapeMonitor_;
    WindowFocusLossMonitor focusLossMonitor_;
    QPointer<QWidget> watchedWindow_;
    QWidget* title_ = nullptr;
    QWidget* container_ = nullptr;
    QWidget* keycapArea_ = nullptr;
    GlassButton* assign_ = nullptr;
    QWidget* confirm_ = nullptr;
    QWidget* cancel_ = nullptr;
    QWidget* clear_ = nullptr;
};

}  // namespace keyvarn
