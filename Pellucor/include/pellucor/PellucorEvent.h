#pragma once

#include <pellucor/RemoteButtonEvent.h>
#include <pellucor/RemoteVoiceFrame.h>

#include <variant>

namespace pellucor {

// What the transport makes of the remote's reports, handed on in arrays in the order they arose.
struct PellucorEvent {
    struct VoiceSessionStarted {
        friend bool operator==(const VoiceSessionStarted&, const VoiceSessionStarted&) = default;
    };
    struct VoiceSessionEnded {
        friend bool operator==(const VoiceSessionEnded&, const VoiceSessionEnded&) = default;
    };

    std::variant<RemoteButtonEvent, RemoteVoiceFrame, VoiceSessionStarted, VoiceSessionEnded> value;

    static PellucorEvent button(RemoteButtonEvent event) { return {event}; }
    static PellucorEvent button(keelbase::RemoteCommand command, RemoteButtonPhase phase) { return {RemoteButtonEvent{command, phase}}; }
    static PellucorEvent voiceFrame(RemoteVoiceFrame frame) { return {std::move(frame)}; }
    static PellucorEvent voiceSessionStarted() { return {VoiceSessionStarted{}}; }
    static PellucorEvent voiceSessionEnded() { return {VoiceSessionEnded{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    // The payload of that case, or null.
    template <class Case>
    const Case* as() const { return std::get_if<Case>(&value); }

    friend bool operator==(const PellucorEvent&, const PellucorEvent&) = default;
};

}  // namespace pellucor
