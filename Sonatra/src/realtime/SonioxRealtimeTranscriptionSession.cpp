#include <sonatra/realtime/SonioxRealtimeTranscriptionSession.h>

#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/realtime/SonioxRealtimeError.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {
namespace {

std::optional<std::string> nonEmptyString(const base::Json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    std::string text = base::trimmed(value->get_ref<const std::string&>());
    if (text.empty()) return std::nullopt;
    return text;
}

// Only a JSON Boolean or a number: texts such as "true" do not count.
std::optional<bool> flag(const base::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<SonioxRealtimeTranscriptionSession> SonioxRealtimeTranscriptionSession::open(std::shared_ptr<SonatraWebSocketConnection> connection) {
    std::shared_ptr<SonioxRealtimeTranscriptionSession> session(new SonioxRealtimeTranscriptionSession(std::move(connection)));
    session->startReading();
    return session;
}

QCoro::Task<void> SonioxRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    const PCMFrame resampled = PCM16Resampler::resample(frame, 16000);
    if (resampled.channelCount != 1) throw SonatraProviderError::unsupportedProvider("Soniox realtime currently requires mono PCM audio.");
    auto sending = connection().send(resampled.pcm16LittleEndian);
    co_await std::move(sending);
}

QCoro::Task<TranscriptionResult> SonioxRealtimeTranscriptionSession::finish(base::CancellationToken) {
    if (hasOutcome()) co_return co_await waitForOutcome();
    auto sending = connection().send(base::Bytes{});
    co_await std::move(sending);
    restartFinalizationTimeout();
    co_return co_await waitForOutcome();
}

std::vector<SonioxRealtimeToken> SonioxRealtimeTranscriptionSession::parseTokens(const base::Json* value) {
    if (!value || !value->is_array()) return {};
    for (const auto& element : *value)
        if (!element.is_object()) return {};
    std::vector<SonioxRealtimeToken> tokens;
    for (const auto& element : *value) {
        const base::Json* text = RealtimeJSON::member(element, {"text"});
        if (!text || !text->is_string()) continue;
        tokens.push_back({text->get<std::string>(), flag(RealtimeJSON::member(element, {"is_final"})).value_or(false),
                          nonEmptyString(RealtimeJSON::member(element, {"language"})),
                          nonEmptyString(RealtimeJSON::member(element, {"translation_status"}))});
    }
    return tokens;
}

QCoro::Task<bool> SonioxRealtimeTranscriptionSession::handleMessage(base::Bytes message) {
    // Unlike the other services, a message that is not JSON ends the session.
    const base::Json value = base::parseJsonDocument(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
    if (!value.is_object()) co_return true;
    if (const auto errorType = nonEmptyString(RealtimeJSON::member(value, {"error_type"}))) {
        auto text = nonEmptyString(RealtimeJSON::member(value, {"error_message"}));
        if (!text) text = nonEmptyString(RealtimeJSON::member(value, {"message"}));
        throw SonioxRealtimeError::server(*errorType, SecretRedactor::redact(text.value_or("Unknown server error")),
                                          nonEmptyString(RealtimeJSON::member(value, {"request_id"})));
    }
    const auto tokens = parseTokens(RealtimeJSON::member(value, {"tokens"}));
    if (!tokens.empty()) yield({accumulator_.ingest(tokens), false, true});
    if (!flag(RealtimeJSON::member(value, {"finished"})).value_or(false)) co_return true;
    const std::string text = base::trimmed(accumulator_.displayText());
    yield({text, true, true});
    complete({text, std::nullopt, accumulator_.detectedLanguage()});
    co_return false;
}

void SonioxRealtimeTranscriptionSession::finalizationTimedOut() { fail(std::make_exception_ptr(SonioxRealtimeError::finalizationTimedOut())); }

}  // namespace sonatra
