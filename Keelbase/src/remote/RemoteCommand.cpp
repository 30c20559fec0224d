/*
 * Gives each remote command a string identifier, which is its raw value, and a localized title.
 * The title is found by mapping the command to a text key and looking that key up on every call,
 * with nothing cached.
 */
#include <keelbase/remote/RemoteCommand.h>

#include <base/Localizer.h>

namespace keelbase {
namespace {

// Returning a view is sound because each key is a string literal, which lives as long as the
// program. A new command needs a case here, or its title is looked up under an empty key.
std::string_view titleKey(RemoteCommand command) {
    switch (command) {
    case RemoteCommand::up: return "RemoteCommand.UpTitle";
    case RemoteCommand::down: return "RemoteCommand.DownTitle";
    case RemoteCommand::left: return "RemoteCommand.LeftTitle";
    case RemoteCommand::right: return "RemoteCommand.RightTitle";
    case RemoteCommand::select: return "RemoteCommand.SelectTitle";
    case RemoteCommand::back: return "RemoteCommand.BackTitle";
    case RemoteCommand::home: return "RemoteCommand.HomeTitle";
    case RemoteCommand::playPause: return "RemoteCommand.PlayPauseTitle";
    case RemoteCommand::volumeUp: return "RemoteCommand.VolumeUpTitle";
    case RemoteCommand::volumeDown: return "RemoteCommand.VolumeDownTitle";
    case RemoteCommand::microphoneHold: return "RemoteCommand.MicrophoneHoldTitle";
    case RemoteCommand::mute: return "RemoteCommand.MuteTitle";
    case RemoteCommand::power: return "RemoteCommand.PowerTitle";
    }
    return {};
}

}  // namespace

std::string id(RemoteCommand command) { return std::string(base::rawValue(command)); }

std::string title(RemoteCommand command) { return base::Localizer::string("Keelbase", titleKey(command)); }

}  // namespace keelbase
