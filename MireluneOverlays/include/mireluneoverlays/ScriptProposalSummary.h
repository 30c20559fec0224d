#pragma once

#include <mireluneoverlays/ScriptProposalSummaryModel.h>

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace mireluneoverlays {

class AutomationScriptPopover;
class AutomationSymbolView;
class AutomationTextButton;
class AutomationTextView;

// What a script automation is about to run, in the confirmation card: the title, the command
// and the script's first line with "More", which opens the whole script; without a proposal,
// the fallback text. The host keeps it at its place and updates it through setModel, so an open
// popover survives. Main thread.
class ScriptProposalSummary final : public QWidget {
    Q_OBJECT

public:
    ScriptProposalSummary(std::optional<keelbase::AutomationScriptProposal> proposal, std::string fallbackText, bool isDynamicIsland,
                          double panelFontSize, QWidget* parent = nullptr);
    ~ScriptProposalSummary() override;

    void setModel(ScriptProposalSummaryModel model);
    const ScriptProposalSummaryModel& model() const { return model_; }
    bool showFullScript() const { return showFullScript_; }
    // Null while closed.
    AutomationScriptPopover* popover() const;
    // The views of the parts shown; null where a part is not.
    AutomationTextView* fallbackView() const { return fallback_; }
    AutomationTextView* titleView() const { return title_; }
    AutomationTextView* commandView() const { return command_; }
    AutomationSymbolView* terminalSymbol() const { return terminal_; }
    AutomationTextView* scriptLineView() const { return scriptLine_; }
    AutomationTextButton* moreButton() const { return more_; }

private:
    void rebuild();
    void clear();
    void showScript();

    ScriptProposalSummaryModel model_;
    QVBoxLayout* layout_;
    bool showFullScript_ = false;
    QPointer<AutomationScriptPopover> popover_;
    AutomationTextView* fallback_ = nullptr;
    AutomationTextView* title_ = nullptr;
    AutomationTextView* command_ = nullptr;
    AutomationSymbolView* terminal_ = nullptr;
    AutomationTextView* scriptLine_ = nullptr;
    AutomationTextButton* more_ = nullptr;
    QWidget* rows_ = nullptr;
};

}  // namespace mireluneoverlays
