#pragma once

#include <mireluneoverlays/console/AutomationExecutionCard.h>
#include <mireluneoverlays/console/AutomationExecutionSectionViewModel.h>

class QLabel;

namespace mireluneoverlays {

// The card of a context, loose or final-answer section; its owner keeps whether it is
// expanded. Main thread.
class AutomationExecutionSectionView final : public AutomationExecutionCard {
    Q_OBJECT

public:
    AutomationExecutionSectionView(AutomationExecutionSectionViewModel model, std::function<void()> toggleExpand, QWidget* parent = nullptr);

    void setModel(AutomationExecutionSectionViewModel model);
    const AutomationExecutionSectionViewModel& model() const { return model_; }

    // The section's whole text; null while it is not shown.
    QLabel* bodyView() const { return body_; }

private:
    void rebuild();

    AutomationExecutionSectionViewModel model_;
    QLabel* body_ = nullptr;
};

}  // namespace mireluneoverlays
