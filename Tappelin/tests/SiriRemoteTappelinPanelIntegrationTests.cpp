#include <tappelin/KeyboardCharacterResolver.h>
#include <tappelin/ScaleContainer.h>
#include <tappelin/SiriRemoteTappelinPanel.h>
#include <tappelin/TappelinHostingView.h>
#include <tappelin/TappelinNotifications.h>
#include <tappelin/TappelinView.h>
#include <tappelin/testing/FakeTappelinModel.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/KeyboardLayout.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/testing/DesktopPeer.h>
#include <platform/ui/testing/X11TestDisplay.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/NotificationCenter.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>

#include <platform/testing/Xlib.h>

namespace {

using mirelunestorage::StorageKeys;
using platform::testing::eventually;
using platform::testing::runCommand;
using tappelin::KeyItem;
using tappelin::testing::FakeTappelinModel;
namespace Resolver = tappelin::KeyboardCharacterResolver;

bool settles(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
    return eventually(
        [&] {
            QApplication::processEvents();
            return condition();
        },
        timeout);
}

std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

class X11Session : public ::testing::Test {
protected:
    X11Session() { platform::ui::testing::ensureWidgetApplication(); }
    ~X11Session() override { platform::KeyboardLayout::setCurrent(nullptr); }

    platform::testing::PrivateXServer server{"1920x1080x24", true};
    platform::testing::ScopedEnvironment qpa{"QT_QPA_PLATFORM", "xcb"};
};

class KeyboardLayoutOnXServer : public X11Session {};

MIRELUNE_OWN_PROCESS_TEST_F(KeyboardLayoutOnX11IntegrationTest, KeyboardLayoutOnXServer, TheNextCallAnswersForTheServersNewLayoutAndGroup) {
    platform::KeyboardLayout::setCurrent(nullptr);
    const Resolver::ModifierState none{false, false, false, false};
    EXPECT_EQ(Resolver::displayCharacter(16, none), "y");
    ASSERT_EQ(runCommand("setxkbmap -layout de").exitStatus, 0);
    EXPECT_TRUE(eventually([&] { return Resolver::displayCharacter(16, none) == "z"; }, platform::testing::hangGuard));
    EXPECT_EQ(Resolver::displayCharacter(16, {false, true, false, false}), "←");
    ASSERT_EQ(runCommand("setxkbmap -layout fr").exitStatus, 0);
    EXPECT_TRUE(eventually([&] { return Resolver::displayCharacter(12, none) == "a"; }, platform::testing::hangGuard));

    ASSERT_EQ(runCommand("setxkbmap -layout us,de").exitStatus, 0);
    EXPECT_TRUE(eventually([&] { return Resolver::displayCharacter(16, none) == "y"; }, platform::testing::hangGuard));
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    XkbLockGroup(display, XkbUseCoreKbd, 1);
    XSync(display, platform::testing::xlib::falseValue);
    EXPECT_TRUE(eventually([&] { return Resolver::displayCharacter(16, none) == "z"; }, platform::testing::hangGuard));
    XkbLockGroup(display, XkbUseCoreKbd, 0);
    XSync(display, platform::testing::xlib::falseValue);
    EXPECT_TRUE(eventually([&] { return Resolver::displayCharacter(16, none) == "y"; }, platform::testing::hangGuard));
    XCloseDisplay(display);
}

// The keyboard panel as the program builds it, over an xterm that holds the focus.
class SiriRemoteTappelinPanelOnXServer : public X11Session {
protected:
    SiriRemoteTappelinPanelOnXServer() {
        StorageKeys.keyboardX.reset();
        StorageKeys.keyboardY.reset();
        xterm.start("xterm", {"-geometry", "80x24+40+40"});
        EXPECT_TRUE(xterm.waitForStarted());
        EXPECT_TRUE(eventually([&] { return !xtermWindow().empty(); }, platform::testing::hangGuard));
        EXPECT_TRUE(eventually([&] {
            runCommand("xdotool windowactivate " + xtermWindow());
            return focus() == xtermWindow();
        }, platform::testing::hangGuard));
        token_ = base::NotificationCenter::defaultCenter().addObserver(tappelin::TappelinNotifications::siriRemoteKeyboardWindowDidMove(),
                                                                      [this](const base::Notification&) { ++posts; });
        hosting->setOnScrollWheel([this](double delta) { scrolls.push_back(delta); });
        panel = std::make_unique<tappelin::SiriRemoteTappelinPanel>(window, hosting);
        window.setFrame({{300, 300}, {715, 294}});
        window.orderFrontRegardless();
        EXPECT_TRUE(settles([&] { return view->isVisible() && geometry().find("715x294+300+486") != std::string::npos; })) << geometry();
    }
    ~SiriRemoteTappelinPanelOnXServer() override {
        base::NotificationCenter::defaultCenter().removeObserver(token_);
        panel.reset();
        xterm.kill();
        xterm.waitForFinished();
    }

    std::string windowID() const { return std::to_string(window.winId()); }
    std::string geometry() const { return runCommand("xwininfo -id " + windowID()).output; }
    // The xterm's visible top-level window, the one that takes the focus.
    std::string xtermWindow() const {
        return trimmed(runCommand("xdotool search --onlyvisible --pid " + std::to_string(xterm.processId()) + " | head -1").output);
    }
    static std::string focus() { return trimmed(runCommand("xdotool getwindowfocus").output); }
    // A point of the view in global coordinates.
    static std::string at(QWidget& widget, QPointF point) {
        const QPoint global = widget.mapToGlobal(point.toPoint());
        return std::to_string(global.x()) + " " + std::to_string(global.y());
    }

    QProcess xterm;
    FakeTappelinModel model;
    tappelin::TappelinView* view = new tappelin::TappelinView(model, false, 1);
    tappelin::TappelinHostingView* hosting = new tappelin::TappelinHostingView(view);
    platform::ui::OverlayWindow window;
    std::unique_ptr<tappelin::SiriRemoteTappelinPanel> panel;
    int posts = 0;
    std::vector<double> scrolls;
    base::NotificationCenter::Token token_;
};

MIRELUNE_OWN_PROCESS_TEST_F(SiriRemoteTappelinPanelIntegrationTest, SiriRemoteTappelinPanelOnXServer, AnOverrideRedirectPanelThatNeverTakesTheFocusAndStaysAbove) {
    EXPECT_NE(runCommand("xwininfo -all -id " + windowID()).output.find("Override Redirect State: yes"), std::string::npos);
    EXPECT_NE(runCommand("xprop -id " + windowID() + " WM_HINTS").output.find("accepts input or input focus: False"), std::string::npos)
        << runCommand("xprop -id " + windowID() + " WM_HINTS").output;
    runCommand("xdotool windowactivate " + xtermWindow());
    // xwininfo lists the root's children from the top of the stack down.
    EXPECT_TRUE(settles([&] {
        const std::string tree = runCommand("xwininfo -root -children").output;
        std::smatch topmost;
        return std::regex_search(tree, topmost, std::regex("children:\\s+(0x[0-9a-f]+) ")) &&
               std::stoul(topmost[1], nullptr, 16) == window.winId();
    })) << runCommand("xwininfo -root -children").output;
}

MIRELUNE_OWN_PROCESS_TEST_F(SiriRemoteTappelinPanelIntegrationTest, SiriRemoteTappelinPanelOnXServer, AClickOnAKeyPressesItAndLeavesTheFocusWithTheXterm) {
    const std::string before = focus();
    const auto frame = view->capFrame(KeyItem("A", 0, 1));
    ASSERT_TRUE(frame);
    runCommand("xdotool mousemove " + at(*view, frame->center()) + " click 1");
    EXPECT_TRUE(settles([&] { return model.pressedKeys().size() == 1; }));
    ASSERT_EQ(model.pressedKeys().size(), 1u);
    EXPECT_EQ(model.pressedKeys()[0], KeyItem("A", 0, 1));
    EXPECT_EQ(focus(), before);
    // The pointer over "A" highlights it through the model.
    EXPECT_EQ(model.highlightedKey(), KeyItem("A", 0, 1));
}

MIRELUNE_OWN_PROCESS_TEST_F(SiriRemoteTappelinPanelIntegrationTest, SiriRemoteTappelinPanelOnXServer, ADragOfTheBackgroundMovesThePanelAndStoresEachOrigin) {
    const QPointF background = view->keyboardFrame().topLeft() + QPointF(3, 100);  // the padding left of the rows
    const int postsBefore = posts;
    std::vector<int> storedWhileDragging;
    const auto token = base::NotificationCenter::defaultCenter().addObserver(
        tappelin::TappelinNotifications::siriRemoteKeyboardWindowDidMove(),
        [&](const base::Notification&) { storedWhileDragging.push_back(int(StorageKeys.keyboardX.read().value_or(-1))); });
    // The drag runs while the panel serves its events, as a user's hand would.
    QProcess hand;
    hand.start("sh", {"-c", QString::fromStdString("xdotool mousemove " + at(*view, background) +
                                                   " mousedown 1 sleep 0.2 mousemove_relative 10 0 sleep 0.2 mousemove_relative 10 0"
                                                   " sleep 0.2 mousemove_relative 10 0 sleep 0.2 mouseup 1")});
    EXPECT_TRUE(settles([&] { return hand.state() == QProcess::NotRunning; }));
    settles([&] { return false; }, std::chrono::seconds(5));
    base::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(StorageKeys.keyboardX.read(), 330);
    EXPECT_EQ(StorageKeys.keyboardY.read(), 300);
    EXPECT_GE(posts - postsBefore, 4);  // each change, and the end
    ASSERT_FALSE(storedWhileDragging.empty());
    EXPECT_EQ(storedWhileDragging.back(), 330);
    EXPECT_TRUE(model.pressedKeys().empty());
}

MIRELUNE_OWN_PROCESS_TEST_F(SiriRemoteTappelinPanelIntegrationTest, SiriRemoteTappelinPanelOnXServer, AMoveByAnotherClientIsStoredInOverlayCoordinatesUntilThePanelIsGone) {
    const int before = posts;
    runCommand("xdotool windowmove " + windowID() + " 400 100");
    EXPECT_TRUE(settles([&] { return StorageKeys.keyboardX.read() == 400; }));
    EXPECT_EQ(StorageKeys.keyboardY.read(), 1080 - 100 - 294);
    EXPECT_EQ(posts, before + 1);
    panel.reset();
    runCommand("xdotool windowmove " + windowID() + " 500 100");
    settles([&] { return window.frame().origin.x == 500; });
    EXPECT_EQ(posts, before + 1);
    EXPECT_EQ(StorageKeys.keyboardX.read(), 400);
}

MIRELUNE_OWN_PROCESS_TEST_F(SiriRemoteTappelinPanelIntegrationTest, SiriRemoteTappelinPanelOnXServer, AWheelClickIsOneScrollUp) {
    runCommand("xdotool mousemove " + at(*view, view->keyboardFrame().center()) + " click 4");
    EXPECT_TRUE(settles([&] { return !scrolls.empty(); }));
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_GT(scrolls[0], 0);
}

// The panel as the dashboard builds it, its keyboard inside a ScaleContainer that makes it at the
// window's first resize, on a desktop with or without a compositing manager from the start.
class BuiltPanelOnXServer : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1366x768x24", true};

protected:
    BuiltPanelOnXServer() {
        StorageKeys.keyboardTheme.reset();
        base::NotificationCenter::defaultCenter().post(tappelin::TappelinNotifications::themeChanged);
    }
    ~BuiltPanelOnXServer() override { StorageKeys.keyboardTheme.reset(); }

    // Shows the panel, then for each theme: what the screen shows at the letter keys holds the cap
    // and its legend (an unpainted window shows one flat colour there, black without a compositing
    // manager), and a click on "A" presses it.
    void showAndPress(const std::string& desktop) {
        window.setFrame({{323, 80}, {720, 296.06}});
        window.orderFrontRegardless();
        ASSERT_TRUE(platform::ui::testing::X11TestDisplay::shown(window));
        ASSERT_NE(view(), nullptr);
        const std::vector<KeyItem> keys{KeyItem("Q", 12, 1), KeyItem("A", 0, 1), KeyItem("M", 46, 1), KeyItem("L", 37, 1)};
        for (const char* theme : {"light", "dark"}) {
            SCOPED_TRACE(theme);
            StorageKeys.keyboardTheme.write(theme);
            base::NotificationCenter::defaultCenter().post(tappelin::TappelinNotifications::themeChanged);
            QImage screen;
            const bool drawn = settles([&] {
                screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                return std::ranges::all_of(keys, [&](const KeyItem& key) {
                    const auto frame = view()->capFrame(key);
                    return frame && showsLegend(screen, QRect(view()->mapToGlobal(frame->topLeft().toPoint()), frame->size().toSize()));
                });
            });
            EXPECT_TRUE(drawn);
            platform::ui::testing::saveScreenshot(
                QGuiApplication::primaryScreen()->grabWindow(0, window.x() - 10, window.y() - 10, window.width() + 20, window.height() + 20).toImage(),
                "keyboard-" + desktop + "-" + theme);
        }
        const auto frame = view()->capFrame(KeyItem("A", 0, 1));
        ASSERT_TRUE(frame);
        platform::ui::testing::X11TestDisplay::click(*view(), frame->center());
        EXPECT_TRUE(settles([&] { return model.pressedKeys() == std::vector<KeyItem>{KeyItem("A", 0, 1)}; }));
    }

    tappelin::TappelinView* view() const { return window.findChild<tappelin::TappelinView*>(); }

    // A legend on a cap: inside the cap's inner half, pixels far apart in brightness.
    static bool showsLegend(const QImage& screen, const QRect& cap) {
        const QRect inner = cap.adjusted(cap.width() / 4, cap.height() / 4, -cap.width() / 4, -cap.height() / 4);
        int darkest = 255, brightest = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const int value = QColor(screen.pixel(x, y)).value();
                darkest = std::min(darkest, value);
                brightest = std::max(brightest, value);
            }
        return brightest - darkest >= 96;
    }

    bool application = (platform::ui::testing::ensureWidgetApplication(), true);
    FakeTappelinModel model;
    platform::ui::OverlayWindow window;
    tappelin::SiriRemoteTappelinPanel panel{
        window, new tappelin::TappelinHostingView(new tappelin::ScaleContainer(
                    [this](double scale) -> QWidget* { return new tappelin::TappelinView(model, false, scale); },
                    tappelin::ScaleContainer::keyboardSize))};
};

MIRELUNE_X_SERVER_TEST_F(SiriRemoteTappelinPanelIntegrationTest, BuiltPanelOnXServer, WithoutACompositorTheKeyboardDrawsAndTakesClicks) {
    showAndPress("without-compositor");
}

MIRELUNE_X_SERVER_TEST_F(SiriRemoteTappelinPanelIntegrationTest, BuiltPanelOnXServer, WithACompositorTheKeyboardDrawsAndTakesClicks) {
    const auto compositor = platform::ui::testing::DesktopPeer::compositingManager();
    showAndPress("with-compositor");
}

}  // namespace
