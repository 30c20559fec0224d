#include "linux/desktop/ShellFocusedApplication.h"

#include <platform/Accessibility.h>
#include <platform/testing/NativeWaylandProgram.h>
#include <platform/testing/PrivateMutter.h>
#include <platform/testing/PrivateXServerTest.h>

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

DesktopApplication entry(std::string id, std::string name, std::vector<std::string> categories = {}) {
    return DesktopApplication{std::move(id), std::move(name), {}, std::nullopt, std::move(categories)};
}

// The top bar shows an application by its entry's name, and one without an entry by its app id.
TEST(ShellFocusedApplicationTest, TheNameTheShellShowsGivesTheEntryAndWhetherItIsATerminal) {
    const std::vector<DesktopApplication> entries = {
        entry("org.gnome.TextEditor", "Text Editor", {"GNOME", "GTK", "Utility", "TextEditor"}),
        entry("foot", "Foot", {"System", "TerminalEmulator"}),
        entry("org.gnome.Terminal", "Terminal", {"GNOME", "GTK", "System", "TerminalEmulator"}),
        entry("cool-retro-term", "Cool Retro Term", {"System", "TerminalEmulator"}),
        entry("org.gnome.Terminal.Preferences", "Terminal", {"GNOME", "Settings"}),
    };
    struct Case {
        const char* shown;
        FocusedAccessible expected;
    };
    const Case cases[] = {
        {"Foot", {"foot", 0, true}},
        {"Text Editor", {"org.gnome.TextEditor", 0, false}},
        {"Cool Retro Term", {"cool-retro-term", 0, true}},  // known by its entry alone
        {"Terminal", {"org.gnome.Terminal", 0, true}},      // the first entry of that name
        {"kitty", {"kitty", 0, true}},                      // no entry: its app id, known to the table
        {"com.example.Notes", {"com.example.Notes", 0, false}},
        {"foot ", {"foot ", 0, false}},  // names match exactly
    };
    for (const Case& c : cases) EXPECT_EQ(linux_backend::focusedApplicationShownAs(c.shown, entries), c.expected) << c.shown;
}

// A GNOME Wayland desktop on which native programs come to the front; a toolkit marks its
// window active only once the seat has a keyboard, which the fixture's session brings.
class ShellFocus : public ::testing::Test {
protected:
    ShellFocus() : mutter_(testing::ensureApplication, testing::PrivateMutter::Compositor::gnomeShell) {}

    testing::PrivateMutter mutter_;
    std::shared_ptr<Accessibility> accessibility_ = makeDesktopAccessibility();
};

// A terminal that does not describe itself is known by what the shell shows of its window; once
// no window has the focus, nothing is, though the shell still shows the last name faded out.
MIRELUNE_OWN_PROCESS_TEST_F(ShellFocusIntegrationTest, ShellFocus, ANativeTerminalIsKnownByTheShellsNameForItsWindowWhileItHasTheFocus) {
    for (const auto& target : {testing::foot(), testing::kitty()}) {
        SCOPED_TRACE(target.shownAs);
        std::optional<testing::NativeWaylandProgram> program(std::in_place, target, mutter_.waylandSocket());
        ASSERT_TRUE(program->waitUntilFocused(*accessibility_));
        EXPECT_EQ(accessibility_->focusedAccessible(), (FocusedAccessible{target.shownAs, 0, true}));
        program.reset();
        EXPECT_TRUE(testing::waitWhileServing([&] { return !accessibility_->focusedAccessible(); }))
            << accessibility_->focusedAccessible()->applicationName;
    }
}

// A program that describes itself is known by the accessibility bus, with its process.
MIRELUNE_OWN_PROCESS_TEST_F(ShellFocusIntegrationTest, ShellFocus, AProgramThatDescribesItselfIsKnownByItsFocusedElement) {
    testing::NativeWaylandProgram entry(testing::gtk4Entry(), mutter_.waylandSocket());
    ASSERT_TRUE(entry.waitUntilFocused(*accessibility_));
    const auto focused = accessibility_->focusedAccessible();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->processIdentifier, entry.processID());
    EXPECT_FALSE(focused->isTerminal);
}

}  // namespace
}  // namespace platform
