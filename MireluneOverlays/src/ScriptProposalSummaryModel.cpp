/*
 * Turns a script proposal into the texts, fonts and tones that the summary view draws. Proposal
 * texts are escaped on their way to the screen, while the stored model keeps them raw. Sizes
 * derive from the panel's font size, mostly through shared metrics that also depend on whether the
 * panel is the dynamic island. The same flag switches the tones to shades of white.
 */
#include <mireluneoverlays/ScriptProposalSummaryModel.h>

#include <mireluneoverlays/console/AutomationConfirmationFontMetrics.h>
#include <mireluneoverlays/console/AutomationExecutionTranscriptSection.h>
#include <mireluneoverlays/console/AutomationVisibleText.h>

#include "console/AutomationConsoleLocalized.h"

#include <cmath>

namespace mireluneoverlays {

namespace {

namespace Metrics = AutomationConfirmationFontMetrics;
using platform::ui::FontSpec;

FontSpec monospaced(double size, int weight) {
    FontSpec font = FontSpec::system(size, weight);
    font.monospaced = true;
    return font;
}

}  // namespace

// Returns the first line unescaped, or the script itself when splitting gives no lines. The result
// is a copy that owns its text.
std::string ScriptProposalSummaryModel::firstLine(const std::string& script) {
    const auto lines = transcriptLines(script, true);
    return lines.empty() ? script : std::string(lines.front());
}

// A missing proposal gives an empty string here and in displayCommand, so callers need no check of
// their own.
std::string ScriptProposalSummaryModel::displayTitle() const { return proposal ? visiblyEscaped(proposal->title) : ""; }
std::string ScriptProposalSummaryModel::displayCommand() const { return proposal ? visiblyEscaped(proposal->command) : ""; }
std::string ScriptProposalSummaryModel::displayScriptFirstLine() const {
    // Relies on showsScriptRow() being true just when both the proposal and its script exist,
    // since both are dereferenced. The line is split from the raw script first and escaped
    // afterwards.
    return showsScriptRow() ? visiblyEscaped(firstLine(*proposal->script)) : "";
}
std::string ScriptProposalSummaryModel::displayScript() const { return showsScriptRow() ? visiblyEscaped(*proposal->script) : ""; }
std::string ScriptProposalSummaryModel::moreTitle() const { return consoleLocalized("More"); }

FontSpec ScriptProposalSummaryModel::fallbackFont() const { return FontSpec::system(Metrics::proposalTitle(panelFontSize, isDynamicIsland)); }
FontSpec ScriptProposalSummaryModel::titleFont() const {
    return FontSpec::system(Metrics::proposalTitle(panelFontSize, isDynamicIsland), platform::ui::semiboldWeight);
}
FontSpec ScriptProposalSummaryModel::commandFont() const {
    return monospaced(Metrics::body(panelFontSize, isDynamicIsland), platform::ui::mediumWeight);
}
// Half a point below the command text but at least 9: a body size of 12 gives 11.5, while 9 would
// give 8.5 and is raised to 9.
double ScriptProposalSummaryModel::terminalSymbolSize() const { return std::fmax(Metrics::body(panelFontSize, isDynamicIsland) - 0.5, 9); }
FontSpec ScriptProposalSummaryModel::moreFont() const {
    return FontSpec::system(Metrics::detail(panelFontSize, isDynamicIsland), platform::ui::semiboldWeight);
}
// Taken straight from the panel's size, whether or not it is the island. A size of 13 gives 10.5,
// and 11 would give 8.5 and is raised to 9.5.
FontSpec ScriptProposalSummaryModel::popoverFont() const { return monospaced(std::fmax(panelFontSize - 2.5, 9.5), platform::ui::mediumWeight); }

AutomationConsoleTone ScriptProposalSummaryModel::titleTone() const {
    return isDynamicIsland ? AutomationConsoleTone::white() : AutomationConsoleTone::primary();
}
AutomationConsoleTone ScriptProposalSummaryModel::terminalSymbolTone() const {
    return isDynamicIsland ? AutomationConsoleTone::white(0.5) : AutomationConsoleTone::secondary();
}
AutomationConsoleTone ScriptProposalSummaryModel::commandTone() const {
    return isDynamicIsland ? AutomationConsoleTone::white(0.8) : AutomationConsoleTone::secondary();
}
AutomationConsoleTone ScriptProposalSummaryModel::scriptLineTone() const {
    return isDynamicIsland ? AutomationConsoleTone::white(0.6) : AutomationConsoleTone::secondary();
}
AutomationConsoleTone ScriptProposalSummaryModel::moreTone() const {
    return isDynamicIsland ? AutomationConsoleTone::white(0.7) : AutomationConsoleTone::blue();
}

}  // namespace mireluneoverlays
