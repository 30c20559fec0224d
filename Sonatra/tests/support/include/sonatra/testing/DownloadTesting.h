#pragma once

#include <base/Base64.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>

namespace sonatra::testing {

// `size` bytes of a pattern that `seed` varies, so that a misplaced byte range shows.
base::Bytes patternedBytes(std::size_t size, int seed = 3);
base::Bytes fileBytes(const std::filesystem::path& path);
// Creates the parent folders too.
void writeFile(const std::filesystem::path& path, const base::Bytes& bytes);

// Spins the main event loop until `done` holds, failing the test after 15 s.
template <typename Predicate>
void spinUntil(Predicate done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(done()) << "timed out";
}

}  // namespace sonatra::testing
