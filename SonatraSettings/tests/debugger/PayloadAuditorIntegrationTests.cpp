/*
 * Checks that a payload copied in the auditor reaches the clipboard of a real X server. A click on
 * the copy button writes through the real pasteboard, and a separate xclip process then reads the
 * text back for comparison.
 */
#include <sonatrasettings/debugger/PayloadAuditor.h>
#include <sonatrasettings/debugger/PayloadInspector.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

// Another process does the reading, so the text has to travel through the X server and cannot come
// from this program's own memory.
std::string clipboardOfTheServer() {
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    EXPECT_TRUE(xclip.waitForStarted()) << "xclip is missing (scripts/install-deps installs it)";
    // The clipboard's owner is this process, so its event loop must answer while xclip asks.
    while (!xclip.waitForFinished(20)) QApplication::processEvents();
    return xclip.readAllStandardOutput().toStdString();
}

struct PayloadAuditorOnXServer : ::testing::Test {
    static constexpr platform::testing::XServerSetup xServer{"640x480x24", false};
};

MIRELUNE_X_SERVER_TEST_F(PayloadAuditorIntegrationTest, PayloadAuditorOnXServer, ACopiedPayloadIsOnTheXClipboard) {
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ManualScheduler scheduler;
    platform::ui::ClipboardPasteboard pasteboard;
    // Starting on tab 1 shows the response at once, so its copy button can be clicked without
    // opening the tab first.
    int tab = 1;
    bool copiedRequest = false, copiedResponse = false;
    // Line breaks, quotes, an accented letter and an emoji would each reveal a wrong encoding on
    // the way.
    const std::string payload = "{\n  \"choices\": [\"héllo 👋\"]\n}";
    PayloadAuditor auditor(platform::ui::Binding<int>::over(tab), platform::ui::Binding<bool>::over(copiedRequest),
                           platform::ui::Binding<bool>::over(copiedResponse), std::string("request"), payload, std::nullopt, pasteboard, scheduler);
    auditor.resize(600, 300);
    auditor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&auditor, platform::testing::hangGuardMilliseconds));

    QTest::mouseClick(auditor.inspector(1)->copyButton(), Qt::LeftButton);

    EXPECT_TRUE(copiedResponse);
    EXPECT_EQ(clipboardOfTheServer(), payload);
}

}  // namespace
}  // namespace sonatrasettings
