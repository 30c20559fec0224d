#pragma once

#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include <keelbase/automation/AutomationScriptProposal.h>

#include <platform/ui/TextMeasurer.h>

#include <optional>
#include <string>

namespace mireluneoverlays {

// What the script proposal summary shows: the fallback text alone without a proposal; else the
// title, the command, and while there is a script its first line with a "More" button. The
// proposal's texts are displayed with invisible and direction-changing characters escaped, so
// the command the user confirms reads as the one that runs; the proposal itself is untouched.
struct ScriptProposalSummaryModel {
    std::optional<keelbase::AutomationScriptProposal> proposal;
    std::string fallbackText;
    bool isDynamicIsland = false;
    double panelFontSize = 13;

    int fallbackMaxLines() const { return isDynamicIsland ? 3 : 4; }
    static constexpr int titleMaxLines = 2;
    static constexpr int commandMaxLines = 2;
    bool showsScriptRow() const { return proposal && proposal->script && !proposal->script->empty(); }

    std::string displayTitle() const;
    std::string displayCommand() const;
    // The first non-empty line of the script, or the whole script when it holds only line feeds.
    std::string displayScriptFirstLine() const;
    std::string displayScript() const;
    std::string moreTitle() const;

    platform::ui::FontSpec fallbackFont() const;
    platform::ui::FontSpec titleFont() const;
    platform::ui::FontSpec commandFont() const;
    double terminalSymbolSize() const;
    platform::ui::FontSpec scriptLineFont() const { return commandFont(); }
    platform::ui::FontSpec moreFont() const;
    platform::ui::FontSpec popoverFont() const;

    AutomationConsoleTone titleTone() const;
    AutomationConsoleTone terminalSymbolTone() const;
    AutomationConsoleTone commandTone() const;
    AutomationConsoleTone scriptLineTone() const;
    AutomationConsoleTone moreTone() const;

    static std::string firstLine(const std::string& script);
};

}  // namespace mireluneoverlays
