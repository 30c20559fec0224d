/*
 * Converts a provider's validation state to and from JSON as a case name with a payload, and
 * hashes it. The state is a variant, and its index ties the parts together: it selects the name
 * when writing, while the position of the name selects the branch when reading. The order of the
 * names, the variant's alternatives and the switch must therefore agree.
 */
#include <keelbase/AIProviderValidationState.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {
namespace {

// Order follows the variant's alternatives: index 3 is Ready and is written as "ready". Swapping
// two names would relabel states without a compile error.
constexpr std::string_view caseNames[] = {"notConfigured", "notValidated", "validating",
                                          "ready", "failed", "localServiceUnavailable"};

// Writes into the caller's payload by reference. The empty overloads are required, since
// std::visit needs a call for each alternative; those states keep an empty object as payload.
struct PayloadWriter {
    base::Json& payload;
    void operator()(const AIProviderValidationState::NotConfigured&) const {}
    void operator()(const AIProviderValidationState::NotValidated&) const {}
    void operator()(const AIProviderValidationState::Validating&) const {}
    void operator()(const AIProviderValidationState::Ready& ready) const {
        base::encodeKey(payload, "lastCheckedAt", ready.lastCheckedAt);
    }
    void operator()(const AIProviderValidationState::Failed& failed) const {
        base::encodeKey(payload, "message", failed.message);
        base::encodeKey(payload, "lastCheckedAt", failed.lastCheckedAt);
    }
    void operator()(const AIProviderValidationState::LocalServiceUnavailable& unavailable) const {
        base::encodeKey(payload, "message", unavailable.message);
    }
};

}  // namespace

void to_json(base::Json& json, const AIProviderValidationState& state) {
    base::Json payload = base::Json::object();
    std::visit(PayloadWriter{payload}, state.value);
    json = base::encodeCase(caseNames[state.value.index()], payload);
}

void from_json(const base::Json& json, AIProviderValidationState& state) {
    auto decoded = base::decodeCase(json, {caseNames[0], caseNames[1], caseNames[2], caseNames[3], caseNames[4], caseNames[5]});
    const base::Json& payload = decoded.payload;
    try {
        // Inside the try, so that a payload of the wrong kind is also reported with the case name.
        base::requireObject(payload);
        switch (decoded.index) {
        case 0: state = AIProviderValidationState::notConfigured(); break;
        case 1: state = AIProviderValidationState::notValidated(); break;
        case 2: state = AIProviderValidationState::validating(); break;
        case 3: state = AIProviderValidationState::ready(base::decodeKey<base::Date>(payload, "lastCheckedAt")); break;
        case 4:
            state = AIProviderValidationState::failed(base::decodeKey<std::string>(payload, "message"),
                                                      base::decodeOptionalKey<base::Date>(payload, "lastCheckedAt"));
            break;
        // Stands for index 5, the last of the six names; a seventh name would need its own case or
        // it would end up here.
        default:
            state = AIProviderValidationState::localServiceUnavailable(base::decodeOptionalKey<std::string>(payload, "message"));
            break;
        }
    } catch (const base::DecodingError& error) {
        // Puts the case name in front of the error, so a bad message under "failed" is reported as
        // belonging to "failed".
        throw error.prefixed(std::string(caseNames[decoded.index]));
    }
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AIProviderValidationState>::operator()(const keelbase::AIProviderValidationState& state) const noexcept {
    using State = keelbase::AIProviderValidationState;
    base::HashFeed h;
    // The index goes in first because three of the states have no payload and differ by nothing
    // else. At most one of the tests below then adds data.
    h << state.value.index();
    if (const auto* ready = std::get_if<State::Ready>(&state.value)) h << ready->lastCheckedAt;
    if (const auto* failed = std::get_if<State::Failed>(&state.value)) h << failed->message << failed->lastCheckedAt;
    if (const auto* unavailable = std::get_if<State::LocalServiceUnavailable>(&state.value)) h << unavailable->message;
    return h.value();
}
