#pragma once

#include <keelbase/remote/RemoteCommand.h>
#include <padquillsettings/RemoteAction.h>
#include <pellucor/BluetoothRemoteDiscoverySnapshot.h>
#include <pellucor/ConnectedRemoteHIDSnapshot.h>
#include <pellucor/PacketLoggerCaptureSnapshot.h>
#include <pellucor/PellucorEvent.h>
#include <pellucor/RemoteButtonPhase.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mirelunefeature {

// The remote's events as the dashboard takes them in, its log and its button routing: the
// dashboard's own steps, declared by table: (result, name, parameters, arguments, qualifier).
#define MIRELUNE_REMOTE_EVENT_MEMBERS(X)                                                                                 \
    /* Runs on the delivering thread and touches only the mirrors, the binding store and the gesture controller. */     \
    X(void, routeSelectGestureEvents, (const std::vector<pellucor::PellucorEvent>& events), (events), )                   \
    X(void, handleTransportEvents, (const std::vector<pellucor::PellucorEvent>& events), (events), )                     \
    X(void, append, (const std::vector<pellucor::PellucorEvent>& events), (events), )                                    \
    /* Puts `lines` before the log's first line, in their order, and keeps the first 80. */                             \
    X(void, appendLiveEventLines, (const std::vector<std::string>& lines), (lines), )                                    \
    X(void, clearLiveEventLog, (), (), )                                                                                 \
    X(void, appendRawPayload, (const std::vector<std::uint8_t>& bytes), (bytes), )                                       \
    X(void, applyBluetoothSnapshot, (const pellucor::BluetoothRemoteDiscoverySnapshot& snapshot), (snapshot), )          \
    X(void, applyHIDSnapshot, (const pellucor::ConnectedRemoteHIDSnapshot& snapshot), (snapshot), )                      \
    X(void, applyPacketLoggerSnapshot, (const pellucor::PacketLoggerCaptureSnapshot& snapshot), (snapshot), )            \
    /* The action bound to the button for the application in front, unless the voice request takes the button; */      \
    /* while the on-screen keyboard shows only the media buttons' bindings run. */                                       \
    X(void, executeActionBackground, (keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase), (command, phase), ) \
    X(void, execute,                                                                                                     \
      (const padquillsettings::RemoteAction& action, keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase), \
      (action, command, phase), )                                                                                        \
    /* Releases every button still held (the remote went away, or the menu opens). */                                   \
    X(void, cleanupActivePressedStates, (), (), )                                                                        \
    /* Releases the buttons still marked pressed, as cleanupActivePressedStates() does, but leaves the on-screen */     \
    /* keyboard as it is: the status menu, whose line shows and hides it, opens so. */                                   \
    X(void, releasePressedButtons, (), (), )                                                                             \
    X(void, syncSelectMouseRoutingSuppression, (), (), )                                                                 \
    X(void, startBluetoothScan, (), (), )                                                                                \
    X(void, stopBluetoothScan, (), (), )                                                                                 \
    X(void, disconnectBluetoothDevice, (), (), )                                                                         \
    X(bool, shouldRouteSiriRemoteMicrophoneToVoiceCapture, (), (), const)

}  // namespace mirelunefeature
