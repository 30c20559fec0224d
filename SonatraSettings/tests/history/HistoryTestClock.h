#pragma once

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/Calendar.h>
#include <base/Date.h>

#include <string>

namespace sonatrasettings::historytests {

// The instant a wall-clock reading ("2026-03-25 10:00") names in a zone, as coreutils `date`
// reads it, so expectations do not rest on our own calendar code.
base::Date wallClock(const std::string& timeZone, const std::string& reading);
base::Calendar calendarOf(const std::string& timeZone);

// A raw recognition created at `createdAt` whose recognised and final text is `text`.
keelbase::VoiceOperationHistoryEntry entryAt(base::Date createdAt, const std::string& text = "hello world");

}  // namespace sonatrasettings::historytests
