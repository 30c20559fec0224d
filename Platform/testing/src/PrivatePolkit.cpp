#include <platform/testing/PrivatePolkit.h>

#include "PrivateSystemBus.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <pwd.h>

namespace platform::testing {
namespace {

// $0 is the folder of the bus's configuration and the daemons' logs, $1 the command pkexec runs
// as (empty for the caller itself); the rest is pkexec's.
constexpr const char* pkexecScript = R"sh(#!/bin/sh
exec unshare --mount --propagation private /bin/sh -c '
  unset DBUS_SYSTEM_BUS_ADDRESS
  mount -t tmpfs tmpfs /run/dbus || exit 125
  if [ -n "$1" ]; then
    mount -t tmpfs tmpfs /etc/polkit-1/rules.d || exit 125
    echo "polkit.addRule(function(action, subject) { return polkit.Result.YES; });" > /etc/polkit-1/rules.d/00-every-action.rules
  fi
  asker=$1
  shift
  dbus-daemon --fork --print-pid --config-file="$0/bus.conf" > "$0/bus-pid" || exit 125
  /usr/lib/polkit-1/polkitd --no-debug > "$0/polkitd.log" 2>&1 &
  polkitd=$!
  gdbus wait --system --timeout 30 org.freedesktop.PolicyKit1 || exit 125
  $asker /usr/bin/pkexec "$@"
  status=$?
  kill $polkitd $(cat "$0/bus-pid")
  exit $status' "$(dirname "$0")" "@asker@" "$@"
)sh";

}  // namespace

PrivatePolkit::PrivatePolkit(std::optional<uid_t> asker) {
    std::ofstream(folder_ / "bus.conf") << systemBusConfiguration("/run/dbus/system_bus_socket");
    const auto pkexec = folder_ / "pkexec";
    std::string script = pkexecScript;
    const passwd* account = asker ? ::getpwuid(*asker) : nullptr;
    if (asker && !account) throw std::runtime_error("user " + std::to_string(*asker) + " has no account");
    const std::string runAs = account ? "setpriv --reuid=" + std::to_string(*asker) + " --regid=" + std::to_string(account->pw_gid) + " --clear-groups" : "";
    script.replace(script.find("@asker@"), 7, runAs);
    std::ofstream(pkexec) << script;
    std::filesystem::permissions(pkexec, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    path_.emplace("PATH", folder_.path().string() + ":" + (path ? path : "/usr/bin:/bin"));
}

}  // namespace platform::testing
