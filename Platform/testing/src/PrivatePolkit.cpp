#include <platform/testing/PrivatePolkit.h>

#include "PrivateSystemBus.h"

#include <cstdlib>
#include <fstream>

namespace platform::testing {
namespace {

// $0 is the folder of the bus's configuration and the daemons' logs; the rest is pkexec's.
constexpr const char* pkexecScript = R"sh(#!/bin/sh
exec unshare --mount --propagation private /bin/sh -c '
  unset DBUS_SYSTEM_BUS_ADDRESS
  mount -t tmpfs tmpfs /run/dbus || exit 125
  dbus-daemon --fork --print-pid --config-file="$0/bus.conf" > "$0/bus-pid" || exit 125
  /usr/lib/polkit-1/polkitd --no-debug > "$0/polkitd.log" 2>&1 &
  polkitd=$!
  gdbus wait --system --timeout 30 org.freedesktop.PolicyKit1 || exit 125
  /usr/bin/pkexec "$@"
  status=$?
  kill $polkitd $(cat "$0/bus-pid")
  exit $status' "$(dirname "$0")" "$@"
)sh";

}  // namespace

PrivatePolkit::PrivatePolkit() {
    std::ofstream(folder_ / "bus.conf") << systemBusConfiguration("/run/dbus/system_bus_socket");
    const auto pkexec = folder_ / "pkexec";
    std::ofstream(pkexec) << pkexecScript;
    std::filesystem::permissions(pkexec, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    path_.emplace("PATH", folder_.path().string() + ":" + (path ? path : "/usr/bin:/bin"));
}

}  // namespace platform::testing
