#pragma once

#include <pellucor/RemoteButtonPhase.h>

#include <keelbase/remote/RemoteCommand.h>

namespace pellucor {

// A remote button went down or came up.
struct RemoteButtonEvent {
    keelbase::RemoteCommand command = keelbase::RemoteCommand::up;
    RemoteButtonPhase phase = RemoteButtonPhase::pressed;

    friend bool operator==(const RemoteButtonEvent&, const RemoteButtonEvent&) = default;
};

}  // namespace pellucor
