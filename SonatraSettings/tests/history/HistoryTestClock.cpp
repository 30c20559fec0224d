/*
 * Gives the history tests fixed instants, calendars and simple entries. Instants come from the
 * system's date command, and a bad reading or zone name throws, so a test cannot go on with a
 * wrong time.
 */
#include "HistoryTestClock.h"

#include <platform/testing/Testing.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <stdexcept>

namespace sonatrasettings::historytests {

base::Date wallClock(const std::string& timeZone, const std::string& reading) {
    QProcess date;
    // Changes a copy of the environment for the child process; the test's own TZ stays as it is.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", QString::fromStdString(timeZone));
    date.setProcessEnvironment(environment);
    date.start("date", {"-d", QString::fromStdString(reading), "+%s"});
    // Also false if the command could not start.
    if (!date.waitForFinished(platform::testing::hangGuardMilliseconds) || date.exitCode() != 0)
        throw std::runtime_error("date -d failed for " + reading);
    return base::Date::fromUnixSeconds(date.readAllStandardOutput().trimmed().toDouble());
}

base::Calendar calendarOf(const std::string& timeZone) {
    auto calendar = base::Calendar::withTimeZone(timeZone);
    if (!calendar) throw std::runtime_error("no time zone " + timeZone);
    return *calendar;
}

keelbase::VoiceOperationHistoryEntry entryAt(base::Date createdAt, const std::string& text) {
    keelbase::VoiceOperationHistoryEntry entry;
    // A fresh id keeps entries with equal times and texts distinct.
    entry.id = base::UUID::random();
    entry.createdAt = createdAt;
    entry.originalTranscript = entry.finalText = text;
    return entry;
}

}  // namespace sonatrasettings::historytests
