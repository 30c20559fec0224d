'''The desktop's tray host for the tray item's tests: a StatusNotifierWatcher that says a host is
registered, keeps the items that register and announces each one, as a panel's watcher does
(the org.kde.StatusNotifierWatcher interface that StatusNotifierItem hosts serve).

An item registers by service name, or by object path on its own connection; a path is kept as
"<sender><path>", as the panels list it. An item whose bus name goes away is forgotten.
'''

import time

import dbus

BUS_NAME = 'org.kde.StatusNotifierWatcher'
MAIN_OBJ = '/StatusNotifierWatcher'
MAIN_IFACE = 'org.kde.StatusNotifierWatcher'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddProperties(MAIN_IFACE, {
        'IsStatusNotifierHostRegistered': dbus.Boolean(True),
        'ProtocolVersion': dbus.Int32(0),
        'RegisteredStatusNotifierItems': dbus.Array([], signature='s'),
    })
    mock.AddMethod(MAIN_IFACE, 'RegisterStatusNotifierHost', 's', '', '')

    def forget_vanished(name, _old_owner, new_owner):
        if new_owner:
            return
        items = mock.props[MAIN_IFACE]['RegisteredStatusNotifierItems']
        for item in [i for i in items if i == name or i.startswith(name + '/')]:
            items.remove(item)
            mock.EmitSignal(MAIN_IFACE, 'StatusNotifierItemUnregistered', 's', [item])

    mock.connection.add_signal_receiver(forget_vanished, signal_name='NameOwnerChanged',
                                        dbus_interface='org.freedesktop.DBus', bus_name='org.freedesktop.DBus')


@dbus.service.method(MAIN_IFACE, in_signature='s', out_signature='', sender_keyword='sender')
def RegisterStatusNotifierItem(self, service, sender=None):
    self.call_log.append((int(time.time()), 'RegisterStatusNotifierItem', [service]))
    item = '%s%s' % (sender, service) if service.startswith('/') else service
    items = self.props[MAIN_IFACE]['RegisteredStatusNotifierItems']
    if item not in items:
        items.append(item)
        self.EmitSignal(MAIN_IFACE, 'StatusNotifierItemRegistered', 's', [item])
