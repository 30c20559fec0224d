#include "BindingsFixture.h"

#include <padquillsettings/ActionDropdownField.h>

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/SidedModifierFlags.h>

#include <platform/ui/LocalEventMonitor.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using keelbase::RemoteCommand;
using keelbase::TranscriptionPromptMode;
using keyvarn::ShortcutKey;
using padquillsettings::ActionDropdownField;
using padquillsettings::ActionMenuEntry;
using padquillsettings::RemoteAction;
using padquillsettings::SystemActionType;
using padquillsettings::testing::prompt;
using Strings = std::vector<std::string>;
using Kind = ActionMenuEntry::Kind;

const ShortcutKey controlShiftK(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift,
                                keyvarn::SidedModifierFlags::leftControl | keyvarn::SidedModifierFlags::rightShift);

std::vector<keelbase::TranscriptionPrompt> promptsOfEveryMode() {
    return {prompt("fix", "Fix Grammar", TranscriptionPromptMode::transcription), prompt("agent", "Agent", TranscriptionPromptMode::automation),
            prompt("mail", "Polite Mail", TranscriptionPromptMode::rewrite), prompt("de", "To German", TranscriptionPromptMode::translation)};
}

// "label" for a button, "label >" for a submenu, "—" for a separator.
Strings outline(const std::vector<ActionMenuEntry>& entries) {
    Strings lines;
    for (const auto& entry : entries)
        lines.push_back(entry.kind == Kind::separator ? "—" : entry.kind == Kind::submenu ? entry.label + " >" : entry.label);
    return lines;
}

const ActionMenuEntry& submenuNamed(const std::vector<ActionMenuEntry>& entries, const std::string& label) {
    for (const auto& entry : entries)
        if (entry.kind == Kind::submenu && entry.label == label) return entry;
    throw std::runtime_error("no submenu " + label);
}

class ActionFieldTest : public ::testing::Test {
protected:
    ActionDropdownField& make(std::string profile, RemoteCommand command = RemoteCommand::select,
                              std::vector<keelbase::TranscriptionPrompt> prompts = {}) {
        field = std::make_unique<ActionDropdownField>(command, std::move(profile), bound.binding(), std::move(prompts), fixture.store,
                                                      fixture.sources());
        return *field;
    }
    void settle() { fixture.scheduler.advance(platform::Duration{0.001}); }

    padquillsettings::testing::BindingsFixture fixture;
    padquillsettings::testing::LoggedAction bound;
    std::unique_ptr<ActionDropdownField> field;
};

TEST_F(ActionFieldTest, TheMenuOffersWhatTheProfileTheButtonAndThePromptsAllow) {
    const Strings speechPrompts{"None", "—", "Fix Grammar", "Polite Mail", "To German"};
    struct Case {
        const char* profile;
        RemoteCommand command;
        bool withPrompts;
        Strings top;
        Strings transcription;
    };
    const Strings appTop{"Use Global Default", "None", "Toggle On-Screen Keyboard", "AI Automation >", "Transcription >",
                         "Record Custom Shortcut…", "Common Key Presses >", "System Actions >"};
    Strings globalTop(appTop.begin() + 1, appTop.end());
    Strings globalBackTop = globalTop;
    globalBackTop.erase(globalBackTop.begin() + 3);
    Strings appBackTop = appTop;
    appBackTop.erase(appBackTop.begin() + 4);
    const Case cases[] = {
        {"global", RemoteCommand::select, false, globalTop, {"None"}},
        {"global", RemoteCommand::select, true, globalTop, speechPrompts},
        {"global", RemoteCommand::back, true, globalBackTop, {}},
        {"org.gnome.TextEditor", RemoteCommand::home, false, appTop, {"None"}},
        {"org.gnome.TextEditor", RemoteCommand::home, true, appTop, speechPrompts},
        {"org.gnome.TextEditor", RemoteCommand::back, false, appBackTop, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + keelbase::id(c.command) + (c.withPrompts ? " with prompts" : ""));
        const auto menu = make(c.profile, c.command, c.withPrompts ? promptsOfEveryMode() : std::vector<keelbase::TranscriptionPrompt>{}).menu();
        EXPECT_EQ(outline(menu), c.top);
        if (c.transcription.empty()) continue;
        const auto& transcription = submenuNamed(menu, "Transcription");
        EXPECT_EQ(outline(transcription.entries), c.transcription);
        EXPECT_EQ(transcription.entries.front().action, RemoteAction::transcription());
        if (c.withPrompts) {
            EXPECT_EQ(transcription.entries[2].action, RemoteAction::transcription("fix"));
        }
    }
}

TEST_F(ActionFieldTest, TheMenusEntriesCarryTheirSymbolsAndEffects) {
    const auto menu = make("org.gnome.TextEditor").menu();
    struct Top {
        std::vector<std::string> symbols;
        std::optional<RemoteAction> action;
        bool startsRecording;
    };
    const Top top[] = {{{"globe"}, RemoteAction::inherited(), false},
                       {{"circle.slash"}, RemoteAction::none(), false},
                       {{"keyboard"}, RemoteAction::toggleTappelin(), false},
                       {{"cursorarrow.motionlines"}, std::nullopt, false},
                       {{"mic"}, std::nullopt, false},
                       {{"keyboard.badge.ellipsis"}, std::nullopt, true},
                       {{"shift", "return"}, std::nullopt, false},
                       {{"apple.logo"}, std::nullopt, false}};
    ASSERT_EQ(menu.size(), std::size(top));
    for (std::size_t i = 0; i < menu.size(); ++i) {
        SCOPED_TRACE(menu[i].label);
        EXPECT_EQ(menu[i].symbols, top[i].symbols);
        EXPECT_EQ(menu[i].action, top[i].action);
        EXPECT_EQ(menu[i].startsRecording, top[i].startsRecording);
    }

    const auto& methods = submenuNamed(menu, "AI Automation").entries;
    EXPECT_EQ(outline(methods), (Strings{"Auto", "Computer Use", "Browser Use", "Script Automation"}));
    EXPECT_EQ(methods[2].symbols, Strings{"globe"});
    EXPECT_EQ(methods[3].action, RemoteAction::aiAutomation(keelbase::AIAutomationMethod::scriptAutomation));

    const auto& keys = submenuNamed(menu, "Common Key Presses").entries;
    EXPECT_EQ(outline(keys), (Strings{"Space", "Return", "Escape", "Tab", "Backspace", "—", "Arrow Up", "Arrow Down", "Arrow Left",
                                      "Arrow Right"}));
    std::vector<std::uint16_t> codes;
    for (const auto& key : keys) {
        if (key.kind == Kind::separator) continue;
        const auto* shortcut = key.action->as<RemoteAction::Shortcut>();
        ASSERT_NE(shortcut, nullptr);
        EXPECT_EQ(shortcut->key.modifierFlags, 0u);
        EXPECT_EQ(shortcut->key.sidedModifiers, keyvarn::SidedModifierFlags{});
        codes.push_back(shortcut->key.keyCode());
    }
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{49, 36, 53, 48, 51, 126, 125, 123, 124}));
    EXPECT_EQ(keys[3].symbols, Strings{"arrow.right.to.line"});

    const auto& system = submenuNamed(menu, "System Actions").entries;
    EXPECT_EQ(outline(system), (Strings{"Volume Up", "Volume Down", "Mute", "Brightness Up", "Brightness Down", "Play / Pause Media",
                                        "Next Track", "Previous Track", "Lock Screen", "Sleep", "Launchpad", "Mission Control",
                                        "Show Desktop", "Trigger Siri"}));
    EXPECT_EQ(system[9].symbols, Strings{"moon.fill"});
    EXPECT_EQ(system[9].action, RemoteAction::systemAction(SystemActionType::sleep));
}

TEST_F(ActionFieldTest, LabelsAndSymbolsOfEveryAction) {
    const auto prompts = promptsOfEveryMode();
    struct Case {
        const char* name;
        RemoteAction action;
        RemoteAction global;
        std::string label;
        std::optional<std::string> symbol;
    };
    const Case cases[] = {
        {"system action", RemoteAction::systemAction(SystemActionType::mute), RemoteAction::none(), "Mute", "speaker.slash.fill"},
        {"automation", RemoteAction::aiAutomation(keelbase::AIAutomationMethod::browserUse), RemoteAction::none(), "Browser Use", "globe"},
        {"automation prompt", RemoteAction::transcription("agent"), RemoteAction::none(), "Transcription: Agent", "mic"},
        {"deleted prompt", RemoteAction::transcription("gone"), RemoteAction::none(), "Transcription (No Prompt)", "mic"},
        {"plain transcription", RemoteAction::transcription(), RemoteAction::none(), "Transcription (No Prompt)", "circle.slash"},
        {"none", RemoteAction::none(), RemoteAction::none(), "None", "circle.slash"},
        {"keyboard", RemoteAction::toggleTappelin(), RemoteAction::none(), "On-Screen Keyboard", "keyboard"},
        {"inherited none", RemoteAction::inherited(), RemoteAction::none(), "Global: None", "globe"},
        {"inherited system action", RemoteAction::inherited(), RemoteAction::systemAction(SystemActionType::sleep), "Global: System: Sleep",
         "globe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.store.setAction(c.global, RemoteCommand::select, "global");
        bound.value = c.action;
        auto& made = make("org.gnome.TextEditor", RemoteCommand::select, prompts);
        EXPECT_EQ(made.displayLabel(), c.label);
        EXPECT_EQ(made.selectionIconName(), c.symbol);
        EXPECT_EQ(made.actionLabel(), (padquillsettings::ActionLabel{std::nullopt, {}, c.symbol, c.label}));
        EXPECT_FALSE(made.isUsingShortcutField());
    }
    EXPECT_TRUE(bound.writes.empty());
}

TEST_F(ActionFieldTest, ShortcutsShowTheirKeycapsAndAnInheritedShortcutTheGlobalOnes) {
    bound.value = RemoteAction::shortcut(controlShiftK);
    auto& own = make("global");
    EXPECT_TRUE(own.isUsingShortcutField());
    EXPECT_EQ(own.displayLabel(), ShortcutKey::displayString(controlShiftK, true));
    EXPECT_EQ(own.selectionIconName(), std::nullopt);
    const auto caps = own.actionLabel().keycaps;
    ASSERT_EQ(caps.size(), 3u);
    EXPECT_EQ(caps.back(), "K");
    EXPECT_NE(caps[0], caps[1]);
    EXPECT_EQ(own.captureField().hotkey, controlShiftK);

    fixture.store.setAction(RemoteAction::shortcut(controlShiftK), RemoteCommand::select, "global");
    bound.value = RemoteAction::inherited();
    auto& inherited = make("org.gnome.TextEditor");
    EXPECT_FALSE(inherited.isUsingShortcutField()) << "the menu stays reachable";
    EXPECT_EQ(inherited.actionLabel(), (padquillsettings::ActionLabel{"Inherited:", caps, std::nullopt, {}}));
    EXPECT_EQ(inherited.captureField().hotkey, std::nullopt);
}

TEST_F(ActionFieldTest, RecordingWritesOnlyAConfirmedCapture) {
    auto& made = make("global");
    made.captureField().onFocus();
    EXPECT_TRUE(made.isRecording());
    ASSERT_NE(made.recorder(), nullptr);
    EXPECT_TRUE(made.isUsingShortcutField());
    EXPECT_EQ(fixture.defaults->boolValue("Keyvarn.HotkeyCaptureInProgress"), true);

    made.recorder()->engine().captureKeyDown(38, keyvarn::ModifierFlags::command, keyvarn::SidedModifierFlags::leftCommand);
    settle();
    ASSERT_TRUE(made.isPendingConfirmation());
    made.recorder()->engine().captureKeyDown(40, controlShiftK.modifierFlags, controlShiftK.sidedModifiers);
    settle();
    EXPECT_EQ(made.pendingCapturedShortcut(), controlShiftK) << "a second capture replaces the first";
    EXPECT_EQ(made.captureField().hotkey, controlShiftK);
    EXPECT_TRUE(bound.writes.empty());

    made.captureField().onConfirmPending();
    EXPECT_EQ(bound.writes, std::vector{RemoteAction::shortcut(controlShiftK)}) << "both sides are kept";
    EXPECT_FALSE(made.isRecording());
    EXPECT_FALSE(made.isPendingConfirmation());
    EXPECT_EQ(made.recorder(), nullptr);
    EXPECT_EQ(fixture.defaults->boolValue("Keyvarn.HotkeyCaptureInProgress"), false);
}

TEST_F(ActionFieldTest, CancelEscapeAndAnEmptyConfirmWriteNothing) {
    auto& made = make("global");
    const auto recordingEntry = made.menu()[4];
    ASSERT_TRUE(recordingEntry.startsRecording);

    made.choose(recordingEntry);
    ASSERT_TRUE(made.isRecording());
    made.captureField().onConfirmPending();
    EXPECT_FALSE(made.isRecording()) << "confirming without a capture only leaves recording";

    made.choose(recordingEntry);
    made.recorder()->engine().captureKeyDown(40, 0, {});
    settle();
    ASSERT_TRUE(made.isPendingConfirmation());
    made.captureField().onCancelPending();
    EXPECT_FALSE(made.isRecording());
    EXPECT_EQ(made.pendingCapturedShortcut(), std::nullopt);

    made.captureField().onFocus();
    platform::ui::LocalEventMonitor::dispatch({.type = platform::TapEvent::keyDown, .keyCode = 53});
    settle();
    EXPECT_FALSE(made.isRecording()) << "Escape while recording ends it";
    EXPECT_FALSE(made.isPendingConfirmation());
    EXPECT_EQ(made.recorder(), nullptr);
    EXPECT_TRUE(bound.writes.empty());
}

TEST_F(ActionFieldTest, ClearAndTheCommonKeysWriteOnce) {
    struct Case {
        const char* profile;
        RemoteAction cleared;
    };
    for (const Case& c : {Case{"global", RemoteAction::none()}, Case{"org.gnome.TextEditor", RemoteAction::inherited()}}) {
        SCOPED_TRACE(c.profile);
        bound = {};
        auto& made = make(c.profile);
        const auto menu = made.menu();
        const auto& keys = submenuNamed(menu, "Common Key Presses").entries;
        made.choose(keys.front());
        EXPECT_EQ(bound.writes, std::vector{RemoteAction::shortcut(ShortcutKey(49, 0, {}))});
        EXPECT_TRUE(made.isUsingShortcutField()) << "a common key goes to the bound face";
        EXPECT_EQ(made.captureField().trailing(), keyvarn::ShortcutCaptureField::Trailing::clear);
        made.captureField().onReset();
        EXPECT_EQ(bound.writes.size(), 2u);
        EXPECT_EQ(bound.writes.back(), c.cleared);
        EXPECT_FALSE(made.isUsingShortcutField());
    }
}

}  // namespace
