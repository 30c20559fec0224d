#!/usr/bin/python3
# A GTK 4 window of its own titled "Nothing to paste into", holding only a label: it takes no
# paste, whatever chord comes. Usage: gtk-window.py
import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gio, Gtk  # noqa: E402


def activate(application):
    window = Gtk.ApplicationWindow(application=application, title="Nothing to paste into")
    window.set_child(Gtk.Label(label="Nothing to paste into"))
    window.present()


application = Gtk.Application(application_id="com.mirelune.NothingToPasteInto", flags=Gio.ApplicationFlags.NON_UNIQUE)
application.connect("activate", activate)
application.run([])
