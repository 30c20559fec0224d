#pragma once

#include <QPointer>
#include <QTextEdit>

namespace mirelunefeature {

class TerminalContainerView;

// The read-only, selectable text of the screen, its own scroll area. Keys and wheel turns go
// to the container, which sends them to the terminal; Tab never moves the focus away.
class TerminalTextView final : public QTextEdit {
    Q_OBJECT
public:
    explicit TerminalTextView(TerminalContainerView* container);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<TerminalContainerView> terminalContainer_;
};

}  // namespace mirelunefeature
