#pragma once

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/presentation/VoiceCaptureStage.h>
#include <keelbase/settings/SonatraSettings.h>

#include <base/UUID.h>
#include <platform/Scheduler.h>

#include <coroutine>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirelunefeature::voicerequest {

// The text of `key` in this library's string table, and its format filled with one argument.
std::string text(std::string_view key);
std::string format(std::string_view key, const std::string& argument);

// The catalogue row of a provider id, and the first prompt of an id; null when there is none.
const keelbase::TranscriptionProviderDescriptor* catalogueRow(const std::string& providerID);
const keelbase::TranscriptionPrompt* prompt(const keelbase::SonatraSettings& settings, const std::optional<std::string>& promptID);

// The request and purpose of a recording stage; none for any other stage.
std::optional<keelbase::VoiceCaptureStage::Recording> recording(const keelbase::VoiceCaptureStage& stage);

// Resumes the coroutine on the main thread behind the work already posted there.
struct MainThreadYield {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        platform::postToMainThread([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

// Whole milliseconds of a span of the monotonic clock, truncated.
std::int64_t wholeMilliseconds(double seconds);

}  // namespace mirelunefeature::voicerequest
