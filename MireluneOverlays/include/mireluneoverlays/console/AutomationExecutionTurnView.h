#pragma once

#include <mireluneoverlays/console/AutomationExecutionCard.h>
#include <mireluneoverlays/console/AutomationExecutionTurnViewModel.h>

namespace mireluneoverlays {

// The card of one agent turn; its owner keeps whether it is expanded. Main thread.
class AutomationExecutionTurnView final : public AutomationExecutionCard {
    Q_OBJECT

public:
    AutomationExecutionTurnView(AutomationExecutionTurnViewModel model, std::function<void()> toggleExpand, QWidget* parent = nullptr);

    void setModel(AutomationExecutionTurnViewModel model);
    const AutomationExecutionTurnViewModel& model() const { return model_; }

    // The expanded body; null while collapsed.
    QWidget* expandedBody() const { return expandedBody_; }

private:
    void rebuild();

    AutomationExecutionTurnViewModel model_;
    QWidget* expandedBody_ = nullptr;
};

}  // namespace mireluneoverlays
