#pragma once

#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace keelbase {

// The buttons of the remote. Bindings and usage counters store a command by its raw value,
// so the raw values are a stored vocabulary.
enum class RemoteCommand {
    up,
    down,
    left,
    right,
    select,
    back,
    home,
    playPause,
    volumeUp,
    volumeDown,
    microphoneHold,
    mute,
    power,
};

// The identity in lists: the raw value.
std::string id(RemoteCommand command);
// The display name from this library's string table.
std::string title(RemoteCommand command);

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::RemoteCommand> {
    using enum keelbase::RemoteCommand;
    static constexpr base::RawCase<keelbase::RemoteCommand> cases[] = {
        {up, "up"},
        {down, "down"},
        {left, "left"},
        {right, "right"},
        {select, "select"},
        {back, "back"},
        {home, "home"},
        {playPause, "playPause"},
        {volumeUp, "volumeUp"},
        {volumeDown, "volumeDown"},
        {microphoneHold, "microphoneHold"},
        {mute, "mute"},
        {power, "power"},
    };
};
