#include <keelbase/LocalTranscriptionEngineState.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

const LocalTranscriptionEngineState& LocalTranscriptionEngineState::unloaded() {
    static const LocalTranscriptionEngineState state{LocalTranscriptionEnginePhase::unloaded(), {}, std::nullopt};
    return state;
}

void to_json(base::Json& json, const LocalTranscriptionEnginePhase& phase) {
    using P = LocalTranscriptionEnginePhase;
    json = std::visit(
        [](const auto& payload) -> base::Json {
            using T = std::decay_t<decltype(payload)>;
            base::Json fields = base::Json::object();
            if constexpr (std::is_same_v<T, P::Unloaded>) {
                return base::encodeCase("unloaded", std::move(fields));
            } else if constexpr (std::is_same_v<T, P::LoadingStarted>) {
                base::encodeKey(fields, "modelID", payload.modelID);
                return base::encodeCase("loadingStarted", std::move(fields));
            } else if constexpr (std::is_same_v<T, P::LoadingCompleted>) {
                base::encodeKey(fields, "modelID", payload.modelID);
                return base::encodeCase("loadingCompleted", std::move(fields));
            } else {
                base::encodeKey(fields, "modelID", payload.modelID);
                base::encodeKey(fields, "message", payload.message);
                return base::encodeCase("loadingFailed", std::move(fields));
            }
        },
        phase.value);
}

void from_json(const base::Json& json, LocalTranscriptionEnginePhase& phase) {
    using P = LocalTranscriptionEnginePhase;
    auto decoded = base::decodeCase(json, {"unloaded", "loadingStarted", "loadingCompleted", "loadingFailed"});
    static constexpr const char* names[] = {"unloaded", "loadingStarted", "loadingCompleted", "loadingFailed"};
    try {
        switch (decoded.index) {
        case 0: phase = P::unloaded(); break;
        case 1: phase = P::loadingStarted(base::decodeKey<std::string>(decoded.payload, "modelID")); break;
        case 2: phase = P::loadingCompleted(base::decodeKey<std::string>(decoded.payload, "modelID")); break;
        default:
            phase = P::loadingFailed(base::decodeKey<std::string>(decoded.payload, "modelID"),
                                     base::decodeKey<std::string>(decoded.payload, "message"));
            break;
        }
    } catch (const base::DecodingError& error) {
        throw error.prefixed(names[decoded.index]);
    }
}

}  // namespace keelbase

std::size_t std::hash<keelbase::LocalTranscriptionEnginePhase>::operator()(const keelbase::LocalTranscriptionEnginePhase& phase) const noexcept {
    using P = keelbase::LocalTranscriptionEnginePhase;
    base::HashFeed feed;
    feed << phase.value.index();
    std::visit(
        [&feed](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, P::LoadingStarted> || std::is_same_v<T, P::LoadingCompleted>) feed << payload.modelID;
            else if constexpr (std::is_same_v<T, P::LoadingFailed>) feed << payload.modelID << payload.message;
        },
        phase.value);
    return feed.value();
}
