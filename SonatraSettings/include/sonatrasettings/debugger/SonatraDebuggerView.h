#pragma once

#include <sonatrasettings/debugger/SonatraDebuggerViewModel.h>

#include <QWidget>

class QVBoxLayout;

namespace platform {
class Pasteboard;
class Scheduler;
}  // namespace platform

namespace sonatrasettings {

class DebuggerToolbar;
class OutputLine;
class PayloadAuditor;

// The voice pipeline debugger: the bar with the test button, one row per step of the last
// request and the payload auditor. It follows the model's changes() and keeps only the
// auditor's tab and copied flags of its own. The application shell hosts it in a window.
class SonatraDebuggerView final : public QWidget {
    Q_OBJECT

public:
    SonatraDebuggerView(SonatraSettingsModelProtocol& model, platform::Pasteboard& pasteboard, platform::Scheduler& scheduler,
                        QWidget* parent = nullptr);

    const SonatraDebuggerViewModel& viewModel() const { return viewModel_; }
    DebuggerToolbar* toolbar() const { return toolbar_; }
    std::vector<OutputLine*> outputLines() const;
    PayloadAuditor* auditor() const { return auditor_; }

private:
    void refresh();

    SonatraDebuggerViewModel viewModel_;
    int activeTab_ = 0;
    bool copiedRequest_ = false;
    bool copiedResponse_ = false;
    DebuggerToolbar* toolbar_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    PayloadAuditor* auditor_;
};

}  // namespace sonatrasettings
