#pragma once

#include <sonatra/models/HuggingFaceDownloadEndpoints.h>

#include <base/Base64.h>

#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace sonatra::testing {

// `size` bytes of a pattern that `seed` varies, so that a misplaced byte range shows.
base::Bytes patternedBytes(std::size_t size, int seed = 3);
base::Bytes fileBytes(const std::filesystem::path& path);
// Creates the parent folders too.
void writeFile(const std::filesystem::path& path, const base::Bytes& bytes);

// Points the three hubs at loopback servers for the scope.
class ScopedHubBaseURLs {
public:
    explicit ScopedHubBaseURLs(HuggingFaceDownloadEndpoints::BaseURLs urls) { HuggingFaceDownloadEndpoints::overrideBaseURLs(std::move(urls)); }
    ~ScopedHubBaseURLs() { HuggingFaceDownloadEndpoints::overrideBaseURLs(std::nullopt); }
    ScopedHubBaseURLs(const ScopedHubBaseURLs&) = delete;
    ScopedHubBaseURLs& operator=(const ScopedHubBaseURLs&) = delete;
};

// What the task threw, or null.
template <typename T>
std::exception_ptr failureOf(QCoro::Task<T> task) {
    try {
        platform::testing::run(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The text of such a failure, for a test's message; empty for none.
inline std::string failureMessage(const std::exception_ptr& failure) {
    if (!failure) return "";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "(not an exception)";
    }
}

// The error of type E that the task threw; none when it succeeded. Any other error goes on.
template <typename E, typename T>
std::optional<E> errorOf(QCoro::Task<T> task) {
    try {
        platform::testing::run(std::move(task));
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

// Spins the main event loop until `done` holds, failing the test after the hang guard.
template <typename Predicate>
void spinUntil(Predicate done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < platform::testing::hangGuardMilliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(done()) << "timed out";
}

}  // namespace sonatra::testing
