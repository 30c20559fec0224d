#pragma once

#include <mirelunefeature/dashboard/Observed.h>

#include <prefalda/PermissionStatus.h>

#include <QCoro/QCoroTask>

namespace mirelunefeature {

// The add-ons' observable state, kept by DashboardInstallers and re-exposed by the dashboard
// under the same names; rows as in MIRELUNE_DASHBOARD_PROPERTIES.
#define MIRELUNE_INSTALLERS_PROPERTIES(X) X(stored, bool, bluetoothProfileInstalled, false) /* the last profile check's answer */

// The add-ons, their installers, the microphone permission and the updater, declared by
// DashboardInstallers and forwarded by the dashboard: (result, name, parameters, arguments, qualifier).
#define MIRELUNE_INSTALLERS_MEMBERS(X)                                                                                   \
    /* The last check's answer, read at once: a read with no check running and an answer older than 2 s starts one */   \
    /* on the next turn of the event loop. A changed answer signals bluetoothProfileInstalled. */                       \
    X(bool, isBluetoothProfileInstalled, (), (), const)                                                                  \
    /* The check itself: the managed-preferences files, then the helper's or the profiles tool's answer within 5 s. */  \
    /* Runs at creation and after installBluetoothProfile(). */                                                          \
    X(QCoro::Task<void>, refreshBluetoothProfileInstalled, (), (), )                                                     \
    /* Hands the profile resource to the desktop; none ships here, which throws (domain "Mirelune", 404). */             \
    X(QCoro::Task<void>, installBluetoothProfile, (), (), )                                                              \
    X(bool, isAudioDriverInstalled, (), (), const)                                                                       \
    X(QCoro::Task<void>, installAudioDriver, (), (), )                                                                   \
    X(bool, isPacketLoggerHelperInstalled, (), (), const)                                                                \
    /* The helper installed, then the capture started. */                                                               \
    X(QCoro::Task<void>, installPacketLoggerHelper, (), (), )                                                            \
    X(prefalda::PermissionStatus, microphonePermissionStatus, (), (), const)                                             \
    X(QCoro::Task<void>, requestMicrophonePermission, (), (), )                                                          \
    X(void, checkForUpdates, (), (), )

}  // namespace mirelunefeature
