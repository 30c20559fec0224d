/*
 * Checks that a request to use a speech model waits for an answer when memory is short, first on
 * the coordinator alone and then through the message box. requestTo starts a coroutine that asks
 * the coordinator and writes the result into a shared slot, so a test can look at the slot while
 * the request still waits. An empty slot means no answer yet, which is different from false. The
 * coordinator holds one warning at a time, and the alert in the later tests shows and resolves
 * that same warning.
 */
#include "../WidgetApplicationFirst.h"

#include <sonatrasettings/speechmodels/LocalModelMemoryWarningAlert.h>
#include <sonatrasettings/speechmodels/LocalModelMemoryWarningCoordinator.h>

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::LocalModelMemoryAssessment;
using Answer = std::shared_ptr<std::optional<bool>>;

constexpr std::uint64_t warningGigabyte = 1'000'000'000;

// The coroutine frame keeps its own share of answer, so the slot outlives a caller that drops it.
// After the await it touches only its own locals and answer, not coordinator, which lets a waiter
// finish while the coordinator is being destroyed.
QCoro::Task<void> askCoordinator(LocalModelMemoryWarningCoordinator& coordinator, std::string name,
                                 std::optional<LocalModelMemoryAssessment> assessment, Answer answer) {
    const bool proceed = co_await coordinator.shouldProceed(std::move(name), assessment);
    *answer = proceed;
}

// Starts a request and hands back where its answer lands.
Answer requestTo(LocalModelMemoryWarningCoordinator& coordinator, std::string name, std::optional<LocalModelMemoryAssessment> assessment) {
    // The task starts running at the call and goes on after the returned object is dropped. A
    // request that needs no warning has therefore filled the slot by the time this function
    // returns, while one that waits returns it empty.
    auto answer = std::make_shared<std::optional<bool>>();
    (void)askCoordinator(coordinator, std::move(name), assessment, answer);
    return answer;
}

LocalModelMemoryAssessment tooLittle() { return {warningGigabyte, warningGigabyte}; }  // needs 1.2 GB

TEST(LocalModelMemoryWarningCoordinatorTest, RequestsThatNeedNoWarningPassAtOnce) {
    LocalModelMemoryWarningCoordinator coordinator;
    struct Case {
        const char* label;
        std::optional<LocalModelMemoryAssessment> assessment;
    };
    // The need is 1.2 times the first count. In the second case 5 GB needs 6 GB and exactly 6 GB
    // is there, so an exact fit still passes without a warning.
    const Case cases[] = {{"no assessment", std::nullopt},
                          {"equal counts", LocalModelMemoryAssessment(5 * warningGigabyte, 6 * warningGigabyte)},
                          {"plenty", LocalModelMemoryAssessment(warningGigabyte, 8 * warningGigabyte)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty optional does not equal true, so this also proves that the answer came without
        // waiting.
        EXPECT_EQ(*requestTo(coordinator, "Model", c.assessment), true);
        EXPECT_FALSE(coordinator.warning());
    }
}

TEST(LocalModelMemoryWarningCoordinatorTest, AWaitingRequestTakesTheAnswerAndLeavesNoWarning) {
    for (const bool value : {true, false}) {
        LocalModelMemoryWarningCoordinator coordinator;
        const auto answer = requestTo(coordinator, "Large", tooLittle());
        ASSERT_TRUE(coordinator.warning());
        EXPECT_EQ(coordinator.warning()->modelName, "Large");
        EXPECT_EQ(coordinator.warning()->assessment, tooLittle());
        EXPECT_FALSE(answer->has_value());
        // No event loop runs here, so the waiter has to resume inside resolve for the next check
        // to hold.
        coordinator.resolve(value);
        EXPECT_EQ(*answer, value);
        EXPECT_FALSE(coordinator.warning());
        // In the round where value is false, a waiter that was still attached would turn the
        // stored answer to true here.
        coordinator.resolve(true);  // nothing waits any more
        EXPECT_EQ(*answer, value);
    }
}

TEST(LocalModelMemoryWarningCoordinatorTest, ANewerLargeRequestAnswersTheOlderFalse) {
    LocalModelMemoryWarningCoordinator coordinator;
    const auto first = requestTo(coordinator, "First", tooLittle());
    // The id is copied now because the second request replaces the warning it belongs to.
    const auto firstID = coordinator.warning()->id;
    const auto second = requestTo(coordinator, "Second", tooLittle());
    EXPECT_EQ(*first, false);
    ASSERT_TRUE(coordinator.warning());
    EXPECT_EQ(coordinator.warning()->modelName, "Second");
    // Both requests carry equal assessments, yet each warning gets its own id, so the two can be
    // told apart.
    EXPECT_NE(coordinator.warning()->id, firstID);
    // A request with enough memory passes and leaves the waiting one alone.
    EXPECT_EQ(*requestTo(coordinator, "Small", LocalModelMemoryAssessment(warningGigabyte, 4 * warningGigabyte)), true);
    EXPECT_EQ(coordinator.warning()->modelName, "Second");
    coordinator.resolve(true);
    EXPECT_EQ(*second, true);
    EXPECT_EQ(*first, false);
}

TEST(LocalModelMemoryWarningCoordinatorTest, ADestroyedCoordinatorAnswersItsWaiterFalse) {
    auto coordinator = std::make_unique<LocalModelMemoryWarningCoordinator>();
    const auto answer = requestTo(*coordinator, "Large", tooLittle());
    // Destruction has to answer the waiter, otherwise the coroutine would stay suspended and the
    // slot empty.
    coordinator.reset();
    EXPECT_EQ(*answer, false);
}

// Members are built in the order written and after the base classes, and alert_ needs both
// coordinator_ and page_, so the order must stay. The fixture holds alert_ as a plain pointer and
// does not delete it; once page_ is reset, alert_ must not be used.
class LocalModelMemoryWarningAlertUiTest : public ::testing::Test, protected testing::WidgetApplicationFirst {
protected:
    std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator_ = std::make_shared<LocalModelMemoryWarningCoordinator>();
    std::unique_ptr<QWidget> page_ = std::make_unique<QWidget>();
    LocalModelMemoryWarningAlert* alert_ = localModelMemoryWarning(coordinator_, *page_);
};

TEST_F(LocalModelMemoryWarningAlertUiTest, TheButtonsAndEscapeAnswerTheRequest) {
    page_->show();
    enum class Action { continueButton, cancelButton, escape };
    struct Case {
        const char* label;
        Action action;
        bool expected;
    };
    const Case cases[] = {{"Continue", Action::continueButton, true}, {"Cancel", Action::cancelButton, false}, {"Escape", Action::escape, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto answer = requestTo(*coordinator_, "Whisper Large", tooLittle());
        // The box is there as soon as the request waits, before any events are processed. Each
        // round fetches it again because the round before ended with no box.
        QMessageBox* box = alert_->messageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->text().toStdString(), keelbase::LocalModelMemoryWarningText::message("Whisper Large", tooLittle()));
        EXPECT_EQ(box->buttonRole(alert_->continueButton()), QMessageBox::DestructiveRole);
        switch (c.action) {
        case Action::continueButton: QTest::mouseClick(alert_->continueButton(), Qt::LeftButton); break;
        case Action::cancelButton: QTest::mouseClick(alert_->cancelButton(), Qt::LeftButton); break;
        case Action::escape: QTest::keyClick(box, Qt::Key_Escape); break;
        }
        QApplication::processEvents();
        EXPECT_EQ(*answer, c.expected);
        EXPECT_FALSE(coordinator_->warning());
        EXPECT_EQ(alert_->messageBox(), nullptr);
    }
}

TEST_F(LocalModelMemoryWarningAlertUiTest, ANewerRequestReplacesTheAlertAndThePageGoingAwayAnswersFalse) {
    page_->show();
    const auto first = requestTo(*coordinator_, "First", tooLittle());
    const auto second = requestTo(*coordinator_, "Second", tooLittle());
    QApplication::processEvents();
    EXPECT_EQ(*first, false);
    ASSERT_NE(alert_->messageBox(), nullptr);
    EXPECT_NE(alert_->messageBox()->text().toStdString().find("Second"), std::string::npos);
    // Destroying the page answers the request still waiting. The fixture keeps its own share of
    // the coordinator, so the warning can still be read afterwards.
    page_.reset();
    EXPECT_EQ(*second, false);
    EXPECT_FALSE(coordinator_->warning());
}

}  // namespace
}  // namespace sonatrasettings
