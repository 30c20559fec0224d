#pragma once

#include <mireluneoverlays/console/AutomationExecutionTurnViewModel.h>

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mireluneoverlays {

class AutomationCardHeader;
class AutomationTextView;

// The card of one agent turn; its owner keeps whether it is expanded. Main thread.
class AutomationExecutionTurnView final : public QWidget {
    Q_OBJECT

public:
    AutomationExecutionTurnView(AutomationExecutionTurnViewModel model, std::function<void()> toggleExpand, QWidget* parent = nullptr);

    void setModel(AutomationExecutionTurnViewModel model);
    const AutomationExecutionTurnViewModel& model() const { return model_; }
    void setToggleExpand(std::function<void()> toggleExpand);

    AutomationCardHeader& header() const { return *header_; }
    // The collapsed preview; null while there is none.
    AutomationTextView* previewView() const { return preview_; }
    // The expanded body; null while collapsed.
    QWidget* expandedBody() const { return expandedBody_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    AutomationExecutionTurnViewModel model_;
    QVBoxLayout* layout_;
    AutomationCardHeader* header_;
    AutomationTextView* preview_ = nullptr;
    QWidget* expandedBody_ = nullptr;
};

}  // namespace mireluneoverlays
