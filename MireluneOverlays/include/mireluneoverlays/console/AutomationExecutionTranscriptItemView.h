#pragma once

#include <mireluneoverlays/console/AutomationExecutionTranscriptItem.h>

#include <QWidget>

#include <functional>

namespace mireluneoverlays {

class AutomationExecutionSectionView;
class AutomationExecutionTurnView;

// Picks the card of an item: the turn card for a turn, the section card otherwise, its title
// emphasised for the final answer. Adds nothing around it. Main thread.
class AutomationExecutionTranscriptItemView final : public QWidget {
    Q_OBJECT

public:
    explicit AutomationExecutionTranscriptItemView(QWidget* parent = nullptr);

    void setItem(const AutomationExecutionTranscriptItem& item, double panelFontSize, bool isExpanded, std::function<void()> toggleExpand);

    AutomationExecutionTurnView* turnView() const { return turn_; }
    AutomationExecutionSectionView* sectionView() const { return section_; }

private:
    AutomationExecutionTurnView* turn_ = nullptr;
    AutomationExecutionSectionView* section_ = nullptr;
};

}  // namespace mireluneoverlays
