/*
 * Checks how a wait for a stream's announcement ends. A test calls expect with the stream's path
 * and keeps the number it returns; announced then reports a stream by path, while giveUp ends the
 * wait that has that number. The table fires its events before calling wait on the same thread, so
 * there wait must answer from recorded state. The second test blocks a waiter on another thread
 * first and then releases it.
 */
#include "linux/wayland/StreamAnnouncement.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>

using platform::linux_backend::StreamAnnouncement;

namespace {

// At namespace scope, so the table's closures can use it without capturing anything.
const QString stream = QStringLiteral("/org/gnome/Mutter/ScreenCast/Stream/u2");

}  // namespace

// What a wait for the stream at `stream` ends with, after the events of each row.
TEST(StreamAnnouncementTest, AWaitEndsWithTheAwaitedStreamsAnnouncementOrItsOwnLimit) {
    struct Row {
        std::string events;
        std::function<void(StreamAnnouncement&, std::uint64_t expectation)> happen;
        bool announced;
    };
    const Row rows[] = {
        {"announced", [](StreamAnnouncement& a, std::uint64_t) { a.announced(stream); }, true},
        {"limit passed", [](StreamAnnouncement& a, std::uint64_t expectation) { a.giveUp(expectation); }, false},
        {"announced late, after the limit", [](StreamAnnouncement& a, std::uint64_t expectation) {
             a.giveUp(expectation);
             a.announced(stream);
         }, true},
        {"limit passing after the announcement", [](StreamAnnouncement& a, std::uint64_t expectation) {
             a.announced(stream);
             a.giveUp(expectation);
         }, true},
        {"another stream announced, then the limit", [](StreamAnnouncement& a, std::uint64_t expectation) {
             a.announced(QStringLiteral("/org/gnome/Mutter/ScreenCast/Stream/u1"));
             a.giveUp(expectation);
         }, false},
        // The limit of the session before must not cut the new session's wait short.
        {"the previous session's limit, then announced", [](StreamAnnouncement& a, std::uint64_t expectation) {
             // The number before this one belongs to the expect call for u1: if the second call
             // returned 2, this gives up 1, and the wait for 2 must go on to its announcement.
             a.giveUp(expectation - 1);
             a.announced(stream);
         }, true},
        {"session stopped, then its stream announced", [](StreamAnnouncement& a, std::uint64_t) {
             a.forget();
             a.announced(stream);
         }, false},
    };
    for (const Row& row : rows) {
        StreamAnnouncement announcement;
        // An earlier expectation for another stream, so each row also shows that the later expect
        // call replaces it.
        announcement.expect(QStringLiteral("/org/gnome/Mutter/ScreenCast/Stream/u1"));
        const std::uint64_t expectation = announcement.expect(stream);
        row.happen(announcement, expectation);
        EXPECT_EQ(announcement.wait(), row.announced) << row.events;
    }
}

TEST(StreamAnnouncementConcurrencyTest, AWaiterOnAnotherThreadIsReleasedByTheAnnouncementOrTheLimit) {
    StreamAnnouncement announcement;
    announcement.expect(stream);
    auto waited = std::async(std::launch::async, [&] { return announcement.wait(); });
    // Still waiting after 50 ms shows that wait blocks while neither event has come, rather than
    // returning false at once.
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    announcement.announced(stream);
    EXPECT_TRUE(waited.get());

    // The same object and path again: the announcement already received must not satisfy this new
    // expectation, or the wait below would return true.
    const std::uint64_t expectation = announcement.expect(stream);
    waited = std::async(std::launch::async, [&] { return announcement.wait(); });
    // The limit may pass before or after the waiter has begun to wait; either way the result must
    // be false.
    std::thread([&] { announcement.giveUp(expectation); }).join();
    EXPECT_FALSE(waited.get());
}
