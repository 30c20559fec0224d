/*
 * Pins down the stored JSON of RemoteAction, its labels, and the table of system actions. Reading
 * accepts several forms for one action while writing produces a single one, so decoding, rejection
 * and encoding have separate tables. Encoded values are decoded again to show that nothing is lost
 * on the way. The label test differs in that it depends on a keyboard layout and on saved
 * settings, both set up before the first label is made.
 */
#include <padquillsettings/RemoteAction.h>

#include <keelbase/settings/SonatraSettings.h>
#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <platform/testing/FixedKeyboardLayout.h>
#include <platform/testing/InMemoryDefaults.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace padquillsettings {

// GoogleTest finds this through argument-dependent lookup, so it has to stay in this namespace and
// outside the unnamed one below. Failed comparisons then show the action as JSON instead of raw
// bytes.
void PrintTo(const RemoteAction& action, std::ostream* out) { *out << base::writeJson(base::encode(action)); }

namespace {

using keelbase::AIAutomationMethod;
using keyvarn::ShortcutKey;

// Must agree with the text below: 0x100000 is 1048576 there, the empty sided flags are 0, and the
// key code 36 appears twice, as the input's value and as keyCode.
const ShortcutKey commandReturn{36, 0x100000, keyvarn::SidedModifierFlags()};
constexpr const char* commandReturnText =
    R"({"input":{"type":"keyboard","value":36},"modifierFlags":1048576,"sidedModifiers":0,"keyCode":36})";

TEST(RemoteActionCodingTest, DecodesStoredForms) {
    struct Case {
        const char* json;
        RemoteAction expected;
    };
    // Both strings are named locals because the table keeps only their c_str() pointers;
    // temporaries would be gone before the loop reads them.
    const std::string shortcutAndNone = std::string(R"({"shortcut":)") + commandReturnText + R"(,"none":true})";
    const std::string shortcut = std::string(R"({"shortcut":)") + commandReturnText + "}";
    // For actions without a payload the key alone counts, so {"none":false} is still none. The
    // aiAutomation payload is read leniently: a missing or null method, a value of another type or
    // an unknown plain string all give auto. Likewise {"transcription":5} is a transcription
    // without a prompt. System actions are stored by their title, such as "Play / Pause Media".
    const Case cases[] = {
        {R"({"none":false})", RemoteAction::none()},
        {R"({"inherited":true})", RemoteAction::inherited()},
        {R"({"toggleFloatingKeyboard":0})", RemoteAction::toggleTappelin()},
        {R"({"toggleTappelin":true})", RemoteAction::toggleTappelin()},
        // The first coding key present decides, whatever order the object is written in.
        {shortcutAndNone.c_str(), RemoteAction::none()},
        {R"({"transcription":{},"inherited":1})", RemoteAction::inherited()},
        {R"({"systemAction":"Mute","extra":"ignored","1":2})", RemoteAction::systemAction(SystemActionType::mute)},
        {R"({"systemAction":"Play / Pause Media"})", RemoteAction::systemAction(SystemActionType::playPause)},
        {shortcut.c_str(), RemoteAction::shortcut(commandReturn)},
        {R"({"aiAutomation":{"method":"computerUse"}})", RemoteAction::aiAutomation(AIAutomationMethod::computerUse)},
        {R"({"aiAutomation":"browserUse"})", RemoteAction::aiAutomation(AIAutomationMethod::browserUse)},
        {R"({"aiAutomation":{}})", RemoteAction::aiAutomation(AIAutomationMethod::auto_)},
        {R"({"aiAutomation":{"method":null}})", RemoteAction::aiAutomation(AIAutomationMethod::auto_)},
        {R"({"aiAutomation":true})", RemoteAction::aiAutomation(AIAutomationMethod::auto_)},
        {R"({"aiAutomation":"teleport"})", RemoteAction::aiAutomation(AIAutomationMethod::auto_)},
        {R"({"transcription":{}})", RemoteAction::transcription()},
        {R"({"transcription":{"promptID":null}})", RemoteAction::transcription()},
        {R"({"transcription":5})", RemoteAction::transcription()},
        {R"({"transcription":{"promptID":"p1"}})", RemoteAction::transcription("p1")},
        // The plain strings of older versions.
        {R"("none")", RemoteAction::none()},
        {R"("inherited")", RemoteAction::inherited()},
        {R"("toggleTappelin")", RemoteAction::toggleTappelin()},
        {R"("toggleFloatingKeyboard")", RemoteAction::toggleTappelin()},
        {R"("aiAutomation")", RemoteAction::aiAutomation(AIAutomationMethod::auto_)},
        {R"("transcription")", RemoteAction::transcription()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(base::decode<RemoteAction>(base::parseJson(c.json)), c.expected);
    }
}

TEST(RemoteActionCodingTest, RejectsWhatNamesNoAction) {
    using Kind = base::DecodingError::Kind;
    struct Case {
        const char* json;
        Kind kind;
        std::string debugDescription;  // empty: not checked
        // Checked even when empty, which means the error belongs to the top-level value and not to
        // a key in it.
        std::string codingPath;
    };
    // Names match exactly, so "None", "mute" and "Mute " all fail. The shortcut and systemAction
    // cases need a payload, which a plain string cannot carry. An unknown method inside an object
    // is an error, although {"aiAutomation":"teleport"} decodes to auto above. Unknown text gives
    // dataCorrupted, a value of the wrong JSON type gives typeMismatch.
    const Case cases[] = {
        {R"({})", Kind::dataCorrupted, "Invalid RemoteAction", ""},
        {R"({"unknown":true})", Kind::dataCorrupted, "Invalid RemoteAction", ""},
        {R"("shortcut")", Kind::dataCorrupted, "Unknown legacy action: shortcut", ""},
        {R"("systemAction")", Kind::dataCorrupted, "Unknown legacy action: systemAction", ""},
        {R"("None")", Kind::dataCorrupted, "Unknown legacy action: None", ""},
        {R"({"systemAction":"Mute "})", Kind::dataCorrupted, "", "systemAction"},
        {R"({"systemAction":"mute"})", Kind::dataCorrupted, "", "systemAction"},
        {R"({"aiAutomation":{"method":"teleport"}})", Kind::dataCorrupted, "", "aiAutomation.method"},
        {R"({"transcription":{"promptID":7}})", Kind::typeMismatch, "", "transcription.promptID"},
        {R"({"shortcut":"x"})", Kind::typeMismatch, "", "shortcut"},
        {R"(12)", Kind::typeMismatch, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            base::decode<RemoteAction>(base::parseJson(c.json));
            // Reached only if decoding did not throw. It records the failure without throwing, so
            // the remaining rows still run.
            ADD_FAILURE() << "decoded";
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            if (!c.debugDescription.empty()) {
                EXPECT_EQ(error.debugDescription(), c.debugDescription);
            }
            EXPECT_EQ(error.codingPathText(), c.codingPath);
        }
    }
}

TEST(RemoteActionCodingTest, EncodesEachCaseAndReadsItBack) {
    struct Case {
        RemoteAction action;
        std::string json;
    };
    // The one form written for each action. Auto is spelled out although reading would assume it,
    // a transcription without a prompt leaves promptID out instead of writing null, and the
    // on-screen keyboard uses toggleTappelin, not the other key that decoding accepts.
    const Case cases[] = {
        {RemoteAction::none(), R"({"none":true})"},
        {RemoteAction::inherited(), R"({"inherited":true})"},
        {RemoteAction::shortcut(commandReturn), std::string(R"({"shortcut":)") + commandReturnText + "}"},
        {RemoteAction::systemAction(SystemActionType::playPause), R"({"systemAction":"Play / Pause Media"})"},
        {RemoteAction::toggleTappelin(), R"({"toggleTappelin":true})"},
        {RemoteAction::aiAutomation(AIAutomationMethod::computerUse), R"({"aiAutomation":{"method":"computerUse"}})"},
        {RemoteAction::aiAutomation(AIAutomationMethod::auto_), R"({"aiAutomation":{"method":"auto"}})"},
        {RemoteAction::transcription(), R"({"transcription":{}})"},
        {RemoteAction::transcription("p1"), R"({"transcription":{"promptID":"p1"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const base::Json encoded = base::encode(c.action);
        // Compared as parsed values, so spacing in the expected text does not matter.
        EXPECT_EQ(encoded, base::parseJson(c.json));
        EXPECT_EQ(base::decode<RemoteAction>(encoded), c.action);
    }
}

TEST(RemoteActionCodingTest, EqualActionsHashAlike) {
    const std::hash<RemoteAction> hash;
    EXPECT_EQ(hash(RemoteAction::transcription("p1")), hash(RemoteAction::transcription(std::string("p1"))));
    EXPECT_EQ(hash(RemoteAction::shortcut(commandReturn)), hash(RemoteAction::shortcut(commandReturn)));
    // No prompt and an empty prompt ID are different values and must not be merged.
    EXPECT_NE(RemoteAction::transcription(), RemoteAction::transcription(""));
    EXPECT_NE(RemoteAction::none(), RemoteAction::inherited());
    // The case index leads, so payload-free cases do not collide.
    EXPECT_NE(hash(RemoteAction::none()), hash(RemoteAction::inherited()));
    EXPECT_NE(hash(RemoteAction::toggleTappelin()), hash(RemoteAction::none()));
}

TEST(RemoteActionLabelTest, LabelsEachCase) {
    // The shortcut's label is expected to read "super Return", so the layout is fixed instead of
    // taken from the machine. The object needs a name to last until the end of the test.
    platform::testing::ScopedKeyboardLayout layout{platform::testing::FixedKeyboardLayout::us()};
    auto defaults = platform::testing::inMemoryDefaults();
    auto settings = mirelunestorage::SonatraSettingsPersistence::load(*defaults);
    keelbase::TranscriptionPrompt kept;
    kept.id = "kept";
    kept.displayName = "Polish";
    // Replaces whatever prompts were loaded, so "kept" is the only ID that can be found.
    settings.prompts = {kept};
    // Has to come before the labels: displayString() receives the defaults, not this settings
    // object, and would not see an unsaved prompt.
    mirelunestorage::SonatraSettingsPersistence::save(settings, *defaults);

    struct Case {
        RemoteAction action;
        const char* label;
    };
    // A prompt is labelled by its display name, so "kept" shows as "Polish". The ID "deleted"
    // matches no saved prompt and gets the same label as having none. System actions show their
    // title after "System: ".
    const Case cases[] = {
        {RemoteAction::none(), "None"},
        {RemoteAction::inherited(), "Use Global Default"},
        {RemoteAction::shortcut(commandReturn), "super Return"},
        {RemoteAction::systemAction(SystemActionType::prevTrack), "System: Previous Track"},
        {RemoteAction::toggleTappelin(), "Toggle On-Screen Keyboard"},
        {RemoteAction::aiAutomation(AIAutomationMethod::auto_), "AI Automation: Auto"},
        {RemoteAction::aiAutomation(AIAutomationMethod::computerUse), "AI Automation: Computer Use"},
        {RemoteAction::aiAutomation(AIAutomationMethod::browserUse), "AI Automation: Browser Use"},
        {RemoteAction::aiAutomation(AIAutomationMethod::scriptAutomation), "AI Automation: Script Automation"},
        {RemoteAction::transcription(), "Transcription (No Prompt)"},
        {RemoteAction::transcription("kept"), "Transcription: Polish"},
        {RemoteAction::transcription("deleted"), "Transcription (No Prompt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.action.displayString(*defaults), c.label);
    }
}

TEST(SystemActionTypeTest, ListsTheFourteenActionsInOrder) {
    struct Case {
        SystemActionType type;
        const char* title;
        const char* symbol;
    };
    // Row order is the expected order of allSystemActionTypes(), so a new action needs its row at
    // the same position. The title is also the ID and the stored text, so rewording one would stop
    // saved bindings from decoding.
    const Case cases[] = {
        {SystemActionType::volumeUp, "Volume Up", "speaker.wave.3.fill"},
        {SystemActionType::volumeDown, "Volume Down", "speaker.wave.2.fill"},
        {SystemActionType::mute, "Mute", "speaker.slash.fill"},
        {SystemActionType::brightnessUp, "Brightness Up", "sun.max.fill"},
        {SystemActionType::brightnessDown, "Brightness Down", "sun.min.fill"},
        {SystemActionType::playPause, "Play / Pause Media", "playpause.fill"},
        {SystemActionType::nextTrack, "Next Track", "forward.fill"},
        {SystemActionType::prevTrack, "Previous Track", "backward.fill"},
        {SystemActionType::lockScreen, "Lock Screen", "lock.fill"},
        {SystemActionType::sleep, "Sleep", "moon.fill"},
        {SystemActionType::launchpad, "Launchpad", "square.grid.3x3.fill"},
        {SystemActionType::missionControl, "Mission Control", "rectangle.3.group.fill"},
        {SystemActionType::showDesktop, "Show Desktop", "desktopcomputer"},
        {SystemActionType::triggerSiri, "Trigger Siri", "waveform.circle.fill"},
    };
    const auto all = allSystemActionTypes();
    // An ASSERT, because the loop runs to all.size() and a longer list would index past the end of
    // the table.
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.title);
        EXPECT_EQ(all[index], c.type);
        EXPECT_EQ(title(c.type), c.title);
        EXPECT_EQ(id(c.type), c.title);
        EXPECT_EQ(systemImageName(c.type), c.symbol);
        EXPECT_EQ(systemActionType(c.title), c.type);
    }
    // The lookup is exact in spacing and case and reports a miss as nullopt, where decoding the
    // same kind of text from JSON throws.
    EXPECT_EQ(systemActionType("Previous Track "), std::nullopt);
    EXPECT_EQ(systemActionType("previous track"), std::nullopt);
}

}  // namespace
}  // namespace padquillsettings
