#include <platform/testing/AbsentPolkit.h>

#include "PrivateSystemBus.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform::testing {
namespace {

// $0 is the folder of the bus's configuration, $1 "bus" when a bus without polkit is wanted; the
// rest is pkexec's.
constexpr const char* polkitlessPkexecScript = R"sh(#!/bin/sh
exec unshare --mount --propagation private /bin/sh -c '
  unset DBUS_SYSTEM_BUS_ADDRESS
  mount -t tmpfs tmpfs /run/dbus || exit 125
  if [ "$1" = bus ]; then
    dbus-daemon --fork --print-pid --config-file="$0/bus.conf" > "$0/bus-pid" || exit 125
  fi
  shift
  /usr/bin/pkexec "$@"
  status=$?
  if [ -s "$0/bus-pid" ]; then kill $(cat "$0/bus-pid"); fi
  exit $status' "$(dirname "$0")" "@bus@" "$@"
)sh";

}  // namespace

AbsentPolkit::AbsentPolkit(SystemBus bus) {
    // A bus with no service folders: nothing on it can be started on demand.
    std::ofstream(folder_ / "bus.conf") << systemBusConfiguration("/run/dbus/system_bus_socket");
    const auto pkexec = folder_ / "pkexec";
    std::string script = polkitlessPkexecScript;
    script.replace(script.find("@bus@"), 5, bus == SystemBus::withoutPolkit ? "bus" : "none");
    std::ofstream(pkexec) << script;
    std::filesystem::permissions(pkexec, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    path_.emplace("PATH", folder_.path().string() + ":" + (path ? path : "/usr/bin:/bin"));
}

}  // namespace platform::testing
