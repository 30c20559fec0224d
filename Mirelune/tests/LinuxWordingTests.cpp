/*
 * Collects the wording the program shows or sends and fails on any word that names something of
 * the other system. Seven collector functions without arguments each return a list of texts
 * labelled with their source, and the single test at the end runs one regular expression over them
 * all. A match passes only if the exception list holds an entry with that exact source and word.
 * The check also runs the other way: an exception that no text needs any more fails the test, so
 * wording and list have to change together.
 */
#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keelbase/automation/CUADriverInstallGuide.h>
#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunefeature/automation/DashboardAutomation.h>
#include <sonatra/automation/agent/AIAutomationAgentRunner.h>
#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>
#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>
#include <sonatra/automation/scripts/ScriptAutomationProposalGenerator.h>
#include <sonatrasettings/automation/AIAutomationSettingsPage.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/ShortcutKey.h>
#include <tappelin/KeyCapLegend.h>
#include <tappelin/KeyItemLookup.h>

#include <base/Error.h>
#include <base/FileContents.h>
#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Resources.h>
#include <base/RawValues.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace mirelune {
namespace {

// One text the program shows or sends, and where it comes from.
struct Text {
    // Doubles as the lookup key for exceptions and the label in failure messages. Several texts
    // may share one source, and an exception for it then covers them all.
    std::string source;
    std::string value;
};

// A word of the other system that is true here where it stands, and why.
struct Exception {
    // Compared whole with a text's source, so renaming a collector's label means renaming it here
    // too.
    std::string source;
    // Must equal the matched text exactly: an entry for "brew" would not excuse "Homebrew".
    std::string word;
    std::string reason;
};

const std::vector<Exception> exceptions{
    {"AppleScript refusal", "AppleScript", "it names the language of the proposal it refuses, which never runs here"},
    {"AppleScript refusal", "osascript", "it names the program that proposal needs, which this system does not have"},
};

const base::Regex& otherSystemWords() {
    // Built once, on the first call, and then shared. The two literals join into one pattern, so
    // the bar that ends the first is needed to keep its last word apart from "Privacy & Security".
    // Word boundaries keep "Dock" from matching inside "Docker"; the modifier symbols stand
    // outside them, because a symbol is not a word character. "Finder.app" gives two matches,
    // "Finder" and ".app", and each would need its own exception.
    static const base::Regex words(
        R"(\b(macOS|Mac|AppleScript|osascript|Homebrew|brew|Finder|Dock|Spotlight|Xcode|Screen Recording|System Settings|System Preferences|)"
        R"(Privacy & Security|Accessibility settings)\b|/Applications\b|\.app\b|⌘|⌥|⌃|⇧)");
    return words;
}

// The value of every key of every library's string table.
std::vector<Text> stringTables() {
    std::vector<Text> texts;
    // One library's resource directory serves to find the parent that holds them all, so a new
    // library's table is picked up without being listed here.
    const auto share = base::Resources::directory("Prefalda")->parent_path();
    for (const auto& library : std::filesystem::directory_iterator(share)) {
        const auto table = library.path() / "Localizable.json";
        // Entries beside the libraries, or libraries without a string table, are passed over.
        if (!std::filesystem::exists(table)) continue;
        const base::Json strings = base::parseJson(base::readTextFile(table));
        for (const auto& [key, value] : strings.items()) texts.push_back({library.path().filename().string() + " " + key, value.get<std::string>()});
    }
    return texts;
}

std::vector<Text> builtInPrompts() {
    using Config = keelbase::AIAutomationConfiguration;
    using keelbase::AIAutomationMethod;
    using Agent = sonatra::AIAutomationAgentRunner;
    using Generator = sonatra::ScriptAutomationProposalGenerator;
    // The agent prompts are built from empty arguments, which leaves the wording the runner
    // supplies itself.
    std::vector<Text> texts{
        {"computer-use prompt", Config::defaultComputerUsePrompt()},
        {"browser-use prompt", Config::defaultBrowserUsePrompt()},
        {"script automation prompt", Config::defaultScriptAutomationPrompt()},
        {"script output contract", Generator::outputContract()},
        {"script retry", Generator::retryText()},
        {"instruction optimisation prompt", mirelunefeature::DashboardAutomation::automationVoiceInstructionOptimizationPrompt()},
        {"computer-use agent prompt", Agent::systemPrompt(AIAutomationMethod::computerUse, "", {}, {})},
        {"browser-use agent prompt", Agent::systemPrompt(AIAutomationMethod::browserUse, "", {}, {})},
        {"driver install summary", keelbase::CUADriverInstallGuide::installSummary()},
    };
    for (const auto& prompt : keelbase::SonatraDefaults::builtInPrompts()) texts.push_back({"prompt " + prompt.id, prompt.body});
    return texts;
}

// The AI automation page's panel for each tool in each readiness, and what each tool's proposal
// says it does and needs.
std::vector<Text> automationTools() {
    using keelbase::AIAutomationMethod;
    using Page = sonatrasettings::AIAutomationSettingsPage;
    std::vector<Text> texts;
    for (const AIAutomationMethod method : {AIAutomationMethod::computerUse, AIAutomationMethod::browserUse})
        for (const auto& readiness : base::RawValues<keelbase::AutomationDependencyReadiness>::cases) {
            // Only the readiness varies; the other fields keep what the unknown status gives them.
            auto status = keelbase::AutomationDependencyStatus::unknown();
            status.readiness = readiness.value;
            const std::string source = "automation panel " + keelbase::id(method) + " " + std::string(readiness.raw);
            // The space keeps the title's last word and the subtitle's first from fusing, which
            // would hide a word from the boundaries in the pattern.
            texts.push_back({source, Page::statusTitle(status.readiness) + " " + Page::statusSubtitle(status, method)});
            texts.push_back({source, Page::dependencyCommands(method, status)});
        }
    const auto proposal = [&](const std::string& tool, keelbase::AutomationProposal made) {
        for (const auto& text : made.expectedEffects) texts.push_back({tool + " proposal", text});
        for (const auto& text : made.requiredPermissions) texts.push_back({tool + " proposal", text});
    };
    // One default request serves both clients, and only their prepare step is run.
    sonatra::ComputerUseAutomationRequest request;
    sonatra::ProcessComputerUseAutomationClient computer;
    proposal("computer-use", platform::testing::run(computer.prepare(request)));
    sonatra::ProcessBrowserUseAutomationClient browser;
    proposal("browser-use", platform::testing::run(browser.prepare(request)));
    return texts;
}

// What the user reads when the model proposes a script for the other system.
std::vector<Text> refusals() {
    // The wording is reachable only as the message of the thrown error. If nothing is thrown, the
    // empty list returned below fails the test's check that each collector found something.
    try {
        sonatra::ProcessScriptAutomationExecutor::refuseAppleScript({"Beep", "osascript -e beep", std::nullopt});
    } catch (const base::Error& error) {
        return {{"AppleScript refusal", error.message()}};
    }
    return {};
}

std::vector<Text> speechCatalogue() {
    std::vector<Text> texts;
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        texts.push_back({"speech row " + row.id, row.name});
        texts.push_back({"speech row " + row.id, row.description});
        for (const auto& option : row.availableOptions) texts.push_back({"speech row " + row.id + " " + option.id, option.label + " " + option.description});
    }
    return texts;
}

std::vector<Text> keyCapLegends() {
    std::vector<Text> texts;
    for (const auto& row : tappelin::keyboardLayout())
        for (const auto& key : row) {
            // Only the key is set, so the legend is that of a cap with its other fields at their
            // defaults.
            tappelin::KeyCapView cap{.key = key};
            for (const auto& element : tappelin::KeyCapLegend::of(cap).elements)
                if (element.kind == tappelin::KeyCapLegend::Element::Kind::text) texts.push_back({"key " + key.label, element.content});
        }
    return texts;
}

// What shortcut fields, keycaps and menus show: every set of modifiers with every choice of
// sides, alone, and every key code and mouse button, alone. A shortcut's name is its modifiers'
// names followed by its key's, so these are all the words any shortcut can show.
std::vector<Text> shortcutNames() {
    using keyvarn::ShortcutKey;
    std::vector<Text> texts;
    const auto add = [&](const ShortcutKey& shortcut) {
        const std::string source = "shortcut " + std::to_string(shortcut.modifierFlags) + "/" + std::to_string(shortcut.sidedModifiers.rawValue) + "/" +
                                   (shortcut.isMouseButton() ? "button " + std::to_string(*shortcut.mouseButtonNumber()) : std::to_string(shortcut.keyCode()));
        // Both forms are collected, with the sides named and without, since their wording can
        // differ.
        for (const bool sides : {true, false}) {
            texts.push_back({source, ShortcutKey::displayString(shortcut, sides)});
            for (const auto& cap : shortcut.modifierKeycaps(sides)) texts.push_back({source, cap});
        }
        if (const auto label = shortcut.inputKeycapLabel()) texts.push_back({source, *label});
    };
    using Sides = keyvarn::SidedModifierFlags;
    struct Modifier {
        std::uint64_t flag;
        Sides sides;  // both of its keys; none for function
    };
    // A modifier's position here is its bit in the set counted below: control is bit 0, function
    // bit 4.
    const Modifier modifiers[] = {{keyvarn::ModifierFlags::control, Sides::allControl},
                                  {keyvarn::ModifierFlags::option, Sides::allOption},
                                  {keyvarn::ModifierFlags::shift, Sides::allShift},
                                  {keyvarn::ModifierFlags::command, Sides::allCommand},
                                  {keyvarn::ModifierFlags::function, Sides()}};
    // Five modifiers give the sets 0 to 31. Set 5, binary 00101, is control with shift; set 0 has
    // no modifier at all.
    for (unsigned set = 0; set < 1u << std::size(modifiers); ++set) {
        std::uint64_t flags = 0;
        std::int64_t sideBits = 0;
        for (std::size_t bit = 0; bit < std::size(modifiers); ++bit)
            if (set & (1u << bit)) {
                flags |= modifiers[bit].flag;
                sideBits |= modifiers[bit].sides.rawValue;
            }
        // Every choice of sides of the modifiers in the set: neither, left, right or both keys of each.
        for (std::int64_t sides = sideBits;; sides = (sides - 1) & sideBits) {
            add(ShortcutKey(ShortcutKey::Input(), flags, Sides(sides)));
            // The test comes after the add so that the choice without sides is covered too. It
            // cannot move into the loop's condition as "not zero", and without it the next step
            // from 0 would give all the side bits again and never end.
            if (sides == 0) break;
        }
    }
    for (std::uint16_t keyCode = 0; keyCode < 128; ++keyCode) add(ShortcutKey(keyCode, 0, {}));
    // The wrapper marks the number as a button: button 3 and key code 3 are different shortcuts.
    for (std::int64_t button = 0; button < 8; ++button) add(ShortcutKey(ShortcutKey::Input::mouseButton(button), 0, {}));
    return texts;
}

// The exception that allows the word in that text; none when no exception does.
const Exception* exceptionFor(const Text& text, const std::string& word) {
    // The pointer refers into the constant list itself, so its address can identify the entry
    // later.
    for (const auto& exception : exceptions)
        if (exception.source == text.source && exception.word == word) return &exception;
    return nullptr;
}

TEST(LinuxWordingTest, NoTextShownOrSentNamesTheOtherSystemsThings) {
    std::vector<Text> texts;
    // The collectors share one signature, which lets them stand in a single list; a new one must
    // have it too.
    for (auto walk : {stringTables, builtInPrompts, automationTools, refusals, speechCatalogue, keyCapLegends, shortcutNames}) {
        auto some = walk();
        // A collector that finds nothing would otherwise let the test pass without checking its
        // texts.
        EXPECT_FALSE(some.empty());
        texts.insert(texts.end(), some.begin(), some.end());
    }
    std::set<const Exception*> used;
    for (const Text& text : texts)
        for (const auto& match : otherSystemWords().allMatches(text.value)) {
            const Exception* exception = exceptionFor(text, match.text());
            // An expectation rather than an assertion, so one run reports every offending text.
            EXPECT_NE(exception, nullptr) << text.source << " says \"" << match.text() << "\": " << text.value;
            // A null from an unexcused match may land in the set too; it equals no entry's
            // address, so the check below is unaffected.
            used.insert(exception);
        }
    for (const auto& exception : exceptions) EXPECT_TRUE(used.contains(&exception)) << "no longer needed: " << exception.source << " " << exception.word;
}

}  // namespace
}  // namespace mirelune
