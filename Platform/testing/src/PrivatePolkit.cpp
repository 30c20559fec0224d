/*
 * Puts a pkexec script at the front of PATH that runs the real pkexec in a private mount
 * namespace, with its own system bus and polkitd. The constructor only writes the script; the
 * daemons start and stop with each call of it.
 */
#include <platform/testing/PrivatePolkit.h>

#include "PrivateSystemBus.h"

#include <stdexcept>
#include <string>

#include <pwd.h>

namespace platform::testing {
namespace {

// $1 is the command pkexec runs as (empty for the caller itself); "$0" also keeps the daemons' logs.
constexpr const char* polkitPkexec = R"sh(  if [ -n "$1" ]; then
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
  exit $status)sh";

}  // namespace

// For asker 1000 with primary group 1000, runAs is "setpriv --reuid=1000 --regid=1000
// --clear-groups". Without an asker it stays empty, and the script then skips the rule that allows
// every action and calls pkexec directly.
PrivatePolkit::PrivatePolkit(std::optional<uid_t> asker) {
    const passwd* account = asker ? ::getpwuid(*asker) : nullptr;
    if (asker && !account) throw std::runtime_error("user " + std::to_string(*asker) + " has no account");
    const std::string runAs = account ? "setpriv --reuid=" + std::to_string(*asker) + " --regid=" + std::to_string(account->pw_gid) + " --clear-groups" : "";
    placeNamespacedPkexec(folder_.path(), runAs, polkitPkexec, path_);
}

}  // namespace platform::testing
