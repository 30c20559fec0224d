#include "VoiceRealtimeOpenAISupport.h"

#include <QMetaObject>

#include <atomic>
#include <thread>

namespace mirelunefeature {
namespace {

class VoiceRealtimeBacklogConcurrencyTest : public testing::VoiceRealtimeOpenAITest {};

// Decoded blocks come from the capture's own thread, each handed to the main thread. Twenty come
// before the session has opened (the backlog), forty more the moment it opens, while the backlog
// is still going out: the service hears every block once, in the order they were collected.
TEST_F(VoiceRealtimeBacklogConcurrencyTest, BlocksFromTheCaptureThreadFollowTheBacklogOnceEach) {
    constexpr int beforeOpening = 20, afterOpening = 40;
    std::atomic<bool> opened{false};
    std::size_t backlogBlocks = 0;
    const QMetaObject::Connection connection =
        QObject::connect(&dashboard, &MireluneDashboardModel::changed, &dashboard, [&](DashboardProperty property) {
            if (property != DashboardProperty::activeRealtimeCapture || !dashboard.activeRealtimeCapture()) return;
            backlogBlocks = dashboard.sonatraCaptureFrames().size();
            opened = true;
        });
    const auto handOn = [&](int block) {
        QMetaObject::invokeMethod(&dashboard, [&dashboard = dashboard, block] {
            dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, std::int16_t(100 + block)));
        }, Qt::QueuedConnection);
    };

    startCapture();
    std::thread capture([&] {
        for (int block = 0; block < beforeOpening; ++block) handOn(block);
        while (!opened) std::this_thread::yield();
        for (int block = beforeOpening; block < beforeOpening + afterOpening; ++block) handOn(block);
    });
    const bool heard = settleUntil([&] {
        return dashboard.sonatraCaptureFrames().size() == beforeOpening + afterOpening && service.audio().size() >= sentAudio().size();
    });
    opened = true;  // a session that never opened must not keep the thread waiting
    capture.join();
    QObject::disconnect(connection);

    ASSERT_TRUE(heard) << dashboard.sonatraCaptureFrames().size() << " blocks, " << service.audio().size() << " bytes";
    EXPECT_GT(backlogBlocks, 0u) << "some blocks were collected before the session opened";
    for (std::size_t index = 0; index < dashboard.sonatraCaptureFrames().size(); ++index) {
        EXPECT_EQ(std::size_t{dashboard.sonatraCaptureFrames()[index].pcm16LittleEndian.front()}, 100 + index) << "collected in order";
    }
    EXPECT_EQ(service.audio(), sentAudio()) << "every block once, in order";
    EXPECT_TRUE(service.problems().empty()) << service.problems().front();
}

}  // namespace
}  // namespace mirelunefeature
