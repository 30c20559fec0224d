/*
 * Shows a proposed automation script as a title, a command row and, when there is a script to
 * show, its first line with a button that opens the whole text. Without a proposal one fallback
 * text takes their place. Texts, fonts and tones come from the model, and each model change
 * discards the old rows and builds new ones. The popover lives outside those rows and is tracked
 * separately.
 */
#include <mireluneoverlays/ScriptProposalSummary.h>

#include <mireluneoverlays/console/AutomationScriptPopover.h>

#include "console/AutomationConsoleText.h"
#include "console/AutomationSymbolView.h"
#include "console/AutomationTextButton.h"
#include "console/AutomationTextView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mireluneoverlays {

namespace {

constexpr int stackSpacing = 4;
constexpr int fallbackPaddingY = 2;
const QSize fullScriptPopoverSize(360, 280);

QHBoxLayout* topAlignedRow(QVBoxLayout& parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(stackSpacing);
    row->setAlignment(Qt::AlignTop);
    parent.addLayout(row);
    return row;
}

}  // namespace

ScriptProposalSummary::ScriptProposalSummary(std::optional<keelbase::AutomationScriptProposal> proposal, std::string fallbackText,
                                             bool isDynamicIsland, double panelFontSize, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Maximum makes the size hint the height limit, so spare room in the panel does not stretch
    // the summary.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    model_ = {std::move(proposal), std::move(fallbackText), isDynamicIsland, panelFontSize};
    rebuild();
}

ScriptProposalSummary::~ScriptProposalSummary() {
    // The popover holds a callback that writes to this object, so it is deleted here while the
    // members still exist, not later among QWidget's children.
    if (popover_) delete popover_.data();
}

void ScriptProposalSummary::setModel(ScriptProposalSummaryModel model) {
    model_ = std::move(model);
    rebuild();
}

void ScriptProposalSummary::clear() {
    // Deleting the container deletes its child widgets and layouts too, so the pointers below
    // would dangle if they were not reset. On the first rebuild rows_ is null and the delete does
    // nothing.
    delete rows_;
    rows_ = nullptr;
    fallback_ = title_ = command_ = scriptLine_ = nullptr;
    terminal_ = nullptr;
    more_ = nullptr;
}

void ScriptProposalSummary::rebuild() {
    clear();
    rows_ = new QWidget(this);
    layout_->addWidget(rows_);
    auto* stack = new QVBoxLayout(rows_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(stackSpacing);
    if (!model_.proposal) {
        fallback_ = new AutomationTextView(model_.fallbackFont(), model_.titleTone(), model_.fallbackMaxLines(), rows_);
        fallback_->setContentsMargins(0, fallbackPaddingY, 0, fallbackPaddingY);
        fallback_->setText(model_.fallbackText);
        stack->addWidget(fallback_);
        // Leaves the title, command and script pointers null, as clear set them.
        return;
    }
    title_ = new AutomationTextView(model_.titleFont(), model_.titleTone(), ScriptProposalSummaryModel::titleMaxLines, rows_);
    title_->setText(model_.displayTitle());
    stack->addWidget(title_);

    QHBoxLayout* commandRow = topAlignedRow(*stack);
    // One point down, so the symbol sits on the command's first line.
    terminal_ = new AutomationSymbolView("terminal", model_.terminalSymbolSize(), platform::ui::regularWeight, model_.terminalSymbolTone(), 1, rows_);
    command_ = new AutomationTextView(model_.commandFont(), model_.commandTone(), ScriptProposalSummaryModel::commandMaxLines, rows_);
    command_->setText(model_.displayCommand());
    commandRow->addWidget(terminal_, 0, Qt::AlignTop);
    // The stretch factor gives the command the width left beside the symbol.
    commandRow->addWidget(command_, 1);

    // Without a script row more_ stays null, which showScript checks before it opens anything.
    if (!model_.showsScriptRow()) return;
    QHBoxLayout* scriptRow = topAlignedRow(*stack);
    scriptLine_ = new AutomationTextView(model_.scriptLineFont(), model_.scriptLineTone(), 1, rows_);
    scriptLine_->setText(model_.displayScriptFirstLine());
    more_ = new AutomationTextButton(consoleText(model_.moreTitle()), model_.moreFont(), model_.moreTone(), rows_);
    // With this as context the connection ends when the summary is destroyed, and deleting the
    // button on a rebuild ends it as well.
    connect(more_, &QAbstractButton::clicked, this, [this] { showScript(); });
    // "More" follows the line's end; a long line gives way and is cut.
    scriptRow->addWidget(scriptLine_);
    scriptRow->addWidget(more_, 0, Qt::AlignTop);
    scriptRow->addStretch(1);
}

void ScriptProposalSummary::showScript() {
    // Pressing "More" opens the script; it never closes it.
    showFullScript_ = true;
    // A second press keeps the popover that is already open, and without a button there is nothing
    // to anchor one to.
    if (popover_ || !more_) return;
    popover_ = new AutomationScriptPopover(model_.displayScript(), {fullScriptPopoverSize, std::nullopt, model_.popoverFont(), 12, 0},
                                           [this] { showFullScript_ = false; }, this);
    popover_->open(*more_, AutomationScriptPopover::Edge::top);
}

AutomationScriptPopover* ScriptProposalSummary::popover() const { return popover_; }

}  // namespace mireluneoverlays
