#include <platform/testing/AbsentPolkit.h>

#include "PrivateSystemBus.h"

namespace platform::testing {
namespace {

// $1 is "bus" when a bus without polkit is wanted.
constexpr const char* polkitlessPkexec = R"sh(  if [ "$1" = bus ]; then
    dbus-daemon --fork --print-pid --config-file="$0/bus.conf" > "$0/bus-pid" || exit 125
  fi
  shift
  /usr/bin/pkexec "$@"
  status=$?
  if [ -s "$0/bus-pid" ]; then kill $(cat "$0/bus-pid"); fi
  exit $status)sh";

}  // namespace

AbsentPolkit::AbsentPolkit(SystemBus bus) {
    placeNamespacedPkexec(folder_.path(), bus == SystemBus::withoutPolkit ? "bus" : "none", polkitlessPkexec, path_);
}

}  // namespace platform::testing
