/*
 * Checks the state object behind the voice capture overlay: the defaults of a new model, when its
 * change signals fire, and how derived members follow the stored ones. Some setters compare before
 * signalling and others signal on each write; writing a stored property also fires the signals of
 * members derived from it. The raw style string and the resolved style are stored apart, and
 * writing the string does not update the resolved style, so code that changes the style has to
 * write both.
 */
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <base/UUID.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using keelbase::VoiceCaptureStage;
using mireluneoverlays::VoiceCaptureOverlayComponentID;
using mireluneoverlays::VoiceCaptureOverlayModel;
using mireluneoverlays::VoiceOverlayVisualStyle;
using Model = VoiceCaptureOverlayModel;

TEST(VoiceCaptureOverlayModelTest, AFreshModelIsSafeToRenderAndCallInto) {
    Model model;
    EXPECT_EQ(model.stage(), VoiceCaptureStage::idle());
    EXPECT_FALSE(model.shouldShow());
    EXPECT_FALSE(model.partialText());
    EXPECT_FALSE(model.presentation());
    EXPECT_EQ(model.overlayStyle(), "siri");
    EXPECT_EQ(model.resolvedStyle(), VoiceOverlayVisualStyle::siri);
    EXPECT_EQ(model.colorScheme(), platform::ui::ColorScheme::dark);
    EXPECT_EQ(model.panelFontSize(), 13);
    EXPECT_EQ(model.transcriptionFontSize(), 13);
    EXPECT_TRUE(model.overlayLiquidGradientEnabled());
    EXPECT_EQ(model.selectedOptionIndex(), 0);
    EXPECT_EQ(model.glassMode(), "ambient");
    EXPECT_EQ(model.strings().holdMicStatus, "Hold mic to talk");
    EXPECT_EQ(model.sonatraErrorStrings().captureFailedTitle, "Voice Capture Failed");
    EXPECT_EQ(model.transcriptionResultStrings().copiedButton, "Copied");
    EXPECT_FALSE(model.promptNameResolver()(VoiceCaptureStage::idle()));
    // The callbacks can be called before anyone sets them; an empty std::function would throw
    // std::bad_function_call here. The terminal view provider does start empty, so a caller has to
    // test it first.
    model.hideOverlayPanels()();
    model.copyTranscriptionResult()("text");
    model.saveSiriOverlayOrigin()({1, 2});
    EXPECT_FALSE(model.terminalViewProvider());
}

// One write or two, of an equal or another value, and how many change signals each gives.
TEST(VoiceCaptureOverlayModelTest, EqualWritesNotifyNobodyExceptForTheAlwaysNotifyingProperties) {
    struct Case {
        const char* name;
        std::function<void(Model&)> write;
        void (Model::*signal)();
        int expected;
    };
    // One id is shared by the writes, since stages carrying different ids would not be equal and
    // the second write would signal again.
    const base::UUID request = base::UUID::random();
    // Stages, origins and styles are compared with the stored value, so an equal write is silent.
    // Bundles, callbacks and the terminal content signal on each write. A NaN level signals twice
    // because NaN never equals itself. The rows named "seen by" write one property and watch the
    // signal of another that depends on it.
    const Case cases[] = {
        {"the same stage twice", [&](Model& m) { m.set_stage(VoiceCaptureStage::automationRunning(request)); m.set_stage(VoiceCaptureStage::automationRunning(request)); },
         &Model::stageChanged, 1},
        {"the initial stage", [](Model& m) { m.set_stage(VoiceCaptureStage::idle()); }, &Model::stageChanged, 0},
        {"an unchanged bundle twice", [](Model& m) { m.set_strings(m.strings()); m.set_strings(m.strings()); }, &Model::stringsChanged, 2},
        {"an equal terminal content", [](Model& m) { m.set_terminalContent(std::nullopt); }, &Model::terminalContentChanged, 1},
        {"a callback", [](Model& m) { m.set_hideOverlayPanels([] {}); }, &Model::hideOverlayPanelsChanged, 1},
        {"the resolver", [](Model& m) { m.set_promptNameResolver(m.promptNameResolver()); }, &Model::promptNameResolverChanged, 1},
        {"a NaN level twice", [](Model& m) { m.set_peakLevel(NAN); m.set_peakLevel(NAN); }, &Model::peakLevelChanged, 2},
        {"an equal origin", [](Model& m) { m.set_siriOverlayOrigin(platform::Point{3, 4}); m.set_siriOverlayOrigin(platform::Point{3, 4}); },
         &Model::siriOverlayOriginChanged, 1},
        {"the style, seen by the resolved style", [](Model& m) { m.set_overlayStyle("top"); m.set_overlayStyle("top"); },
         &Model::resolvedVoiceOverlayStyleChanged, 1},
        {"the resolved style, seen by the component", [](Model& m) { m.set_resolvedStyle(VoiceOverlayVisualStyle::top); },
         &Model::resolvedOverlayComponentChanged, 1},
        {"a terminal, seen by both console members", [](Model& m) { m.set_terminalContent(mireluneoverlays::VoiceCaptureOverlayTerminalContent{"x"}); },
         &Model::isAutomationConsoleContentExpandedChanged, 1},
        {"the details flag, seen by the console", [](Model& m) { m.set_isAutomationConsoleDetailsExpanded(true); },
         &Model::isAutomationConsoleContentExpandedChanged, 1},
        {"the stage, seen by the window chrome", [&](Model& m) { m.set_stage(VoiceCaptureStage::automationCompleted(request)); },
         &Model::usesAutomationConsoleWindowChromeChanged, 1},
        {"the prompt switch, seen by the prompt name", [](Model& m) { m.set_showPromptName(true); }, &Model::voiceCaptureOverlayPromptNameChanged, 1},
    };
    for (const Case& c : cases) {
        // A new model for each row keeps one row's write from making a later one equal. The spy
        // has to be attached before the write, as it records only signals sent afterwards.
        Model model;
        QSignalSpy spy(&model, c.signal);
        c.write(model);
        EXPECT_EQ(spy.count(), c.expected) << c.name;
    }
}

TEST(VoiceCaptureOverlayModelTest, DerivedMembers) {
    Model model;
    // Style names are matched exactly, including case and spaces, and these fall back to siri.
    // "dynamicisland" fails only because its second i is lower case.
    for (const char* style : {"", "Siri", " top", "island", "dynamicisland"}) {
        model.set_overlayStyle(style);
        EXPECT_EQ(model.resolvedVoiceOverlayStyle(), VoiceOverlayVisualStyle::siri) << style;
    }
    model.set_overlayStyle("bottom");
    EXPECT_EQ(model.resolvedVoiceOverlayStyle(), VoiceOverlayVisualStyle::bottom);

    model.set_overlayStyle("top");
    // Only the style string was written, so the component still comes from the stored resolved
    // style, siri.
    EXPECT_EQ(model.resolvedOverlayComponent()->identifier(), VoiceCaptureOverlayComponentID::siri);
    EXPECT_FALSE(model.resolvedOverlayComponent()->snapsToScreenEdge());
    // Each call builds a new component. Both temporaries live until the end of the statement, so
    // their addresses cannot coincide through reuse.
    EXPECT_NE(model.resolvedOverlayComponent().get(), model.resolvedOverlayComponent().get());
    model.set_resolvedStyle(VoiceOverlayVisualStyle::bottom);
    const auto capsule = model.resolvedOverlayComponent();
    ASSERT_EQ(capsule->identifier(), VoiceCaptureOverlayComponentID::capsule);
    // The assertion above guards this cast, which throws std::bad_cast for another component type.
    EXPECT_EQ(dynamic_cast<mireluneoverlays::CapsuleOverlayComponent&>(*capsule).verticalPosition(),
              mireluneoverlays::CapsuleVerticalPosition::bottom);
    EXPECT_FALSE(capsule->model);

    EXPECT_FALSE(model.isAutomationConsoleContentExpanded());
    // Terminal content expands the console on its own; the details flag is still false here.
    model.set_terminalContent(mireluneoverlays::VoiceCaptureOverlayTerminalContent{"done"});
    EXPECT_TRUE(model.isAutomationConsoleContentExpanded());
    EXPECT_TRUE(model.hasPersistentAutomationTerminal());

    const base::UUID request = base::UUID::random();
    struct Chrome {
        VoiceCaptureStage stage;
        bool uses;
    };
    // Running and completed automation use the console chrome; waiting for confirmation and
    // failure do not, even though they carry a request id too.
    for (const Chrome& c : {Chrome{VoiceCaptureStage::automationRunning(request), true}, Chrome{VoiceCaptureStage::automationCompleted(request), true},
                            Chrome{VoiceCaptureStage::awaitingAutomationConfirmation(request), false},
                            Chrome{VoiceCaptureStage::failed(request, "no"), false}, Chrome{VoiceCaptureStage::idle(), false}}) {
        model.set_stage(c.stage);
        EXPECT_EQ(model.usesAutomationConsoleWindowChrome(), c.uses);
    }

    int asked = 0;
    model.set_promptNameResolver([&](const VoiceCaptureStage&) {
        ++asked;
        return std::optional<std::string>("Polish");
    });
    // With the prompt switch off, which is the default, the resolver is not even consulted, so
    // asked stays 0.
    EXPECT_FALSE(model.voiceCaptureOverlayPromptName(VoiceCaptureStage::idle()));
    EXPECT_EQ(asked, 0);
    model.set_showPromptName(true);
    EXPECT_EQ(model.voiceCaptureOverlayPromptName(VoiceCaptureStage::idle()), "Polish");
}

}  // namespace
