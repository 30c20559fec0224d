#!/usr/bin/python3
# A GTK entry, focused in a window of its own titled "Receiving entry", that writes its whole
# text to FILE after every change. Usage: gtk-entry.py 3|4 FILE
import sys

import gi

version, path = sys.argv[1], sys.argv[2]
gi.require_version("Gtk", version + ".0")
from gi.repository import Gio, Gtk  # noqa: E402


def save(entry):
    with open(path, "w", encoding="utf-8") as out:
        out.write(entry.get_text())


def entry():
    made = Gtk.Entry()
    made.connect("changed", save)
    return made


if version == "4":
    def activate(application):
        window = Gtk.ApplicationWindow(application=application, title="Receiving entry")
        field = entry()
        window.set_child(field)
        window.present()
        field.grab_focus()

    application = Gtk.Application(application_id="com.mirelune.ReceivingEntry", flags=Gio.ApplicationFlags.NON_UNIQUE)
    application.connect("activate", activate)
    application.run([])
else:
    window = Gtk.Window(title="Receiving entry")
    field = entry()
    window.add(field)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    field.grab_focus()
    Gtk.main()
