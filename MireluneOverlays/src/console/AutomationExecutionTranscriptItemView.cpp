/*
 * Hosts the view for one transcript item, either a turn or a section. While the kind stays the
 * same, the existing view is updated in place; when it changes, the old view is discarded and one
 * of the other kind is built.
 */
#include <mireluneoverlays/console/AutomationExecutionTranscriptItemView.h>

#include <mireluneoverlays/console/AutomationExecutionSectionView.h>
#include <mireluneoverlays/console/AutomationExecutionTurnView.h>

#include <QVBoxLayout>

namespace mireluneoverlays {

AutomationExecutionTranscriptItemView::AutomationExecutionTranscriptItemView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AutomationExecutionTranscriptItemView::setItem(const AutomationExecutionTranscriptItem& item, double panelFontSize, bool isExpanded,
                                                    std::function<void()> toggleExpand) {
    if (const auto* turn = item.turn()) {
        AutomationExecutionTurnViewModel model{*turn, panelFontSize, isExpanded};
        if (section_) {
            section_->hide();
            // The old view is hidden at once but destroyed later from the event loop, so it
            // survives if its own toggle callback led here. Clearing the pointer makes the next
            // section build a fresh view.
            section_->deleteLater();
            section_ = nullptr;
        }
        if (turn_) {
            turn_->setModel(std::move(model));
            turn_->setToggleExpand(std::move(toggleExpand));
        } else {
            turn_ = new AutomationExecutionTurnView(std::move(model), std::move(toggleExpand), this);
            layout()->addWidget(turn_);
        }
        return;
    }
    const bool isFinalAnswer = std::holds_alternative<AutomationExecutionTranscriptItem::FinalAnswer>(item.value);
    // section() can be dereferenced because the turn case has already returned.
    AutomationExecutionSectionViewModel model{*item.section(), panelFontSize, isExpanded, isFinalAnswer};
    if (turn_) {
        turn_->hide();
        turn_->deleteLater();
        turn_ = nullptr;
    }
    if (section_) {
        section_->setModel(std::move(model));
        // Set separately from the model, since setModel returns early when the model is unchanged
        // and the callback may still be a new one.
        section_->setToggleExpand(std::move(toggleExpand));
    } else {
        section_ = new AutomationExecutionSectionView(std::move(model), std::move(toggleExpand), this);
        layout()->addWidget(section_);
    }
}

}  // namespace mireluneoverlays
