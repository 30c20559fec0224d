#!/bin/sh
# GNOME Terminal running COMMAND..., in a window of its own whose process is this one: its server
# is started here, with this environment, instead of being activated by the session bus, whose
# activation environment need not have the display. The server needs a UTF-8 locale.
# Usage: gnome-terminal.sh COMMAND...
export LC_ALL=C.UTF-8
(gdbus wait --session --timeout 30 org.gnome.Terminal && exec gnome-terminal -- "$@") &
exec /usr/libexec/gnome-terminal-server
