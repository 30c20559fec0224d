/*
 * Tests the auditor's copy buttons, tabs and flags, and the texts of a single payload block, with
 * a pasteboard in memory and a clock moved by hand. The fixture builds each auditor over its own
 * tab number and copied flags, so a test sees what the widget writes by reading those members. A
 * copy starts a timed reset, which comes due only when the test advances the scheduler.
 */
#include "WidgetApplicationFirst.h"

#include <sonatrasettings/debugger/DebugPayloadBlock.h>
#include <sonatrasettings/debugger/PayloadAuditor.h>
#include <sonatrasettings/debugger/PayloadInspector.h>

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ManualScheduler.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace sonatrasettings {
namespace {

using Text = std::optional<std::string>;

class PayloadAuditorUiTest : public ::testing::Test {
protected:
    // The widget keeps bindings to the fixture's members, which outlive it because the returned
    // pointer is held in the test body. It is shown here because isVisible() on a child is true
    // only when its window is shown too.
    std::unique_ptr<PayloadAuditor> auditor(Text request, Text response, Text error = std::nullopt) {
        auto widget = std::make_unique<PayloadAuditor>(platform::ui::Binding<int>::over(activeTab), platform::ui::Binding<bool>::over(copiedRequest),
                                                       platform::ui::Binding<bool>::over(copiedResponse), request, response, error,
                                                       pasteboard, scheduler);
        widget->resize(640, 300);
        widget->show();
        QApplication::processEvents();
        return widget;
    }

    // Members are built in the order they are declared, so the application comes first and exists
    // before a test makes any widget.
    testing::WidgetApplicationFirst application;
    platform::testing::ManualScheduler scheduler;
    platform::testing::InMemoryPasteboard pasteboard;
    int activeTab = 0;
    bool copiedRequest = false;
    bool copiedResponse = false;
};

TEST_F(PayloadAuditorUiTest, TheCopyButtonShowsForAnyPresentPayloadOnly) {
    struct Case {
        const char* name;
        Text payload;
        bool button;
        QString shown;
    };
    // Absent and empty are different cases: no payload gives the placeholder and hides the button,
    // while an empty payload shows nothing yet can still be copied.
    const Case cases[] = {
        {"absent", std::nullopt, false, "No payload"},
        {"empty", std::string(""), true, ""},
        {"text", std::string("{\"a\":1}"), true, "{\"a\":1}"},
    };
    for (const Case& c : cases) {
        auto widget = auditor(c.payload, std::nullopt);
        EXPECT_EQ(widget->inspector(0)->copyButton()->isVisible(), c.button) << c.name;
        EXPECT_EQ(widget->inspector(0)->shownText(), c.shown) << c.name;
    }
}

TEST_F(PayloadAuditorUiTest, ACopySetsItsTabsFlagForOneAndAHalfSeconds) {
    auto widget = auditor(std::string("request body"), std::string("response body"), std::string("HTTP 500"));
    QPushButton* copy = widget->inspector(0)->copyButton();
    EXPECT_EQ(copy->text(), "Copy");

    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(pasteboard.contents(), "request body");
    // One copy clears the pasteboard exactly once.
    EXPECT_EQ(pasteboard.clearCount(), 1);
    EXPECT_TRUE(copiedRequest);
    EXPECT_EQ(copy->text(), "Copied");

    scheduler.advance(platform::Duration(0.5));
    QTest::mouseClick(widget->tabButton(1), Qt::LeftButton);
    EXPECT_EQ(activeTab, 1);
    ASSERT_TRUE(widget->inspector(1)->isVisible());
    EXPECT_EQ(widget->inspector(1)->shownError(), "HTTP 500") << "the error shows on both tabs";
    EXPECT_EQ(widget->inspector(1)->copyButton()->text(), "Copy") << "each tab has its own flag";
    QTest::mouseClick(widget->inspector(1)->copyButton(), Qt::LeftButton);
    EXPECT_EQ(pasteboard.contents(), "response body");
    EXPECT_TRUE(copiedRequest && copiedResponse);

    // The clock now stands at 0.5 + 1.0 = 1.5 s. The first copy was made at 0 and is due now; the
    // second was made at 0.5 and is due at 2.0, so its flag is still set.
    scheduler.advance(platform::Duration(1.0));
    EXPECT_FALSE(copiedRequest) << "1.5 s after its copy";
    EXPECT_TRUE(copiedResponse);
    // This brings the clock to 2.02 s, just past the second reset.
    scheduler.advance(platform::Duration(0.52));
    EXPECT_FALSE(copiedResponse);
    EXPECT_EQ(widget->inspector(1)->copyButton()->text(), "Copy");
}

TEST_F(PayloadAuditorUiTest, AResetAfterTheAuditorIsGoneWritesNothing) {
    auto widget = auditor(std::string("request body"), std::nullopt);
    QTest::mouseClick(widget->inspector(0)->copyButton(), Qt::LeftButton);
    widget.reset();
    // Set again by hand after the auditor is gone, so the check does not depend on what its
    // destructor did. A reset that outlived it would come due at 1.5 s and turn this to false
    // within the 2 s below.
    copiedRequest = true;
    scheduler.advance(platform::Duration(2));
    EXPECT_TRUE(copiedRequest);
}

TEST_F(PayloadAuditorUiTest, APayloadBlockShowsItsPlaceholderAndFooter) {
    DebugPayloadBlock absent("Response Header", std::nullopt, "No response header", 64, 84, std::nullopt);
    EXPECT_EQ(absent.shownText(), "No response header");
    EXPECT_EQ(absent.shownFooter(), std::nullopt);
    // The payload is only two characters long and the footer still shows: the block displays the
    // footer it is given and does not judge the size itself.
    DebugPayloadBlock body("Response Body", std::string("{}"), "No response body", 64, std::numeric_limits<double>::infinity(),
                           std::string("JSON prettify skipped because the response is larger than 5 KB."));
    EXPECT_EQ(body.shownText(), "{}");
    EXPECT_EQ(body.shownFooter(), "JSON prettify skipped because the response is larger than 5 KB.");
}

}  // namespace
}  // namespace sonatrasettings
