#pragma once

namespace platform::linux_backend {

enum class SyntheticInputBackend { xtest, mutter, portal };

// The backend makeSyntheticInput() starts with: in a Wayland session mutter's remote-desktop
// interface when its name has an owner, else the desktop portal's when the portal offers it,
// else XTest (which reaches XWayland's clients only); outside Wayland, XTest.
SyntheticInputBackend chooseSyntheticInputBackend();

}  // namespace platform::linux_backend
