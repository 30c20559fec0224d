#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A page switched away from is released with deleteLater; a screenshot taken after
// processEvents() must no longer show it.
TEST(ProcessEventsTest, DeliversQueuedCallsAndTheDeferredDeletesTheyPost) {
    platform::testing::ensureApplication();
    QPointer<QObject> released = new QObject;
    QPointer<QObject> releasedByAQueuedCall = new QObject;
    released->deleteLater();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [releasedByAQueuedCall] { releasedByAQueuedCall->deleteLater(); }, Qt::QueuedConnection);

    platform::testing::processEvents();

    EXPECT_TRUE(released.isNull());
    EXPECT_TRUE(releasedByAQueuedCall.isNull());
}

}  // namespace
