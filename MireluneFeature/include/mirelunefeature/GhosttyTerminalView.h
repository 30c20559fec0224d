#pragma once

#include <QWidget>

namespace mirelunefeature {

class GhosttyTerminalSession;
class TerminalContainerView;

// The console's view of a terminal session at a font size; plain black without a session.
// It keeps the session it shows alive only as long as the session's owner does.
class GhosttyTerminalView final : public QWidget {
    Q_OBJECT
public:
    GhosttyTerminalView(GhosttyTerminalSession* session, double fontSize, QWidget* parent = nullptr);

    // The container showing the session; null without one.
    TerminalContainerView* container() const { return container_; }

private:
    TerminalContainerView* container_ = nullptr;
};

}  // namespace mirelunefeature
