#include <platform/KeyboardLayout.h>
#include <platform/ModifierKeyState.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib defines macros (None, Bool, Status) that collide with names in other headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace {

// A private X server for the suite; it reports its display number on a pipe once it accepts clients.
class X11BackendsIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const std::string fd = std::to_string(pipeEnds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24", nullptr};
        if (::posix_spawnp(&server_, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ::close(pipeEnds[1]);
        std::string number;
        char c;
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeEnds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
        displayVariable_.emplace("DISPLAY", display_);
    }

    void TearDown() override {
        platform::KeyboardLayout::setCurrent(nullptr);
        platform::ModifierKeyState::setCurrent(nullptr);
        displayVariable_.reset();
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }

    pid_t server_ = 0;
    std::string display_;
    std::optional<platform::testing::ScopedEnvironment> displayVariable_;
};

}  // namespace

TEST_F(X11BackendsIntegrationTest, KeyboardLayoutIsTheServersWhileADisplayOpens) {
    // The server runs the default "us" layout; the environment's layout only counts without it.
    platform::testing::ScopedEnvironment layout("XKB_DEFAULT_LAYOUT", "de");
    platform::KeyboardLayout::setCurrent(nullptr);
    EXPECT_EQ(platform::KeyboardLayout::current().translate(16), "y");
    EXPECT_EQ(platform::KeyboardLayout::current().translate(41), ";");
}

TEST_F(X11BackendsIntegrationTest, ModifierStateSeesTheKeysHeldDown) {
    Display* display = XOpenDisplay(display_.c_str());
    ASSERT_NE(display, nullptr);
    platform::ModifierKeyState::setCurrent(nullptr);
    const auto& state = platform::ModifierKeyState::current();

    struct Case {
        const char* name;
        unsigned xKeyCode;  // evdev + 8
        std::uint16_t macKeyCode;
    };
    const Case cases[] = {
        {"left shift", 50, 56},  {"right shift", 62, 60}, {"left control", 37, 59}, {"right control", 105, 62},
        {"left alt", 64, 58},    {"right alt", 108, 61},  {"left super", 133, 55},  {"right super", 134, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XTestFakeKeyEvent(display, c.xKeyCode, True, CurrentTime);
        XSync(display, False);
        for (std::uint16_t macKeyCode = 54; macKeyCode <= 63; ++macKeyCode)
            EXPECT_EQ(state.isKeyDown(macKeyCode), macKeyCode == c.macKeyCode) << macKeyCode;
        XTestFakeKeyEvent(display, c.xKeyCode, False, CurrentTime);
        XSync(display, False);
        EXPECT_FALSE(state.isKeyDown(c.macKeyCode));
    }
    XTestFakeKeyEvent(display, 50, True, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);

    // The server going away reads as nothing down; it does not end the process.
    ::kill(server_, SIGKILL);
    ::waitpid(server_, nullptr, 0);
    server_ = 0;
    EXPECT_FALSE(state.isKeyDown(56));
}
