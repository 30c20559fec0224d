#pragma once

#include <mireluneoverlays/console/AutomationExecutionSectionViewModel.h>

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace mireluneoverlays {

class AutomationCardHeader;
class AutomationTextView;

// The card of a context, loose or final-answer section; its owner keeps whether it is
// expanded. Main thread.
class AutomationExecutionSectionView final : public QWidget {
    Q_OBJECT

public:
    AutomationExecutionSectionView(AutomationExecutionSectionViewModel model, std::function<void()> toggleExpand, QWidget* parent = nullptr);

    void setModel(AutomationExecutionSectionViewModel model);
    const AutomationExecutionSectionViewModel& model() const { return model_; }
    void setToggleExpand(std::function<void()> toggleExpand);

    AutomationCardHeader& header() const { return *header_; }
    AutomationTextView* previewView() const { return preview_; }
    // The section's whole text; null while it is not shown.
    QLabel* bodyView() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    AutomationExecutionSectionViewModel model_;
    QVBoxLayout* layout_;
    AutomationCardHeader* header_;
    AutomationTextView* preview_ = nullptr;
    QLabel* body_ = nullptr;
};

}  // namespace mireluneoverlays
