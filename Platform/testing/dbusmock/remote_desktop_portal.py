'''A remote-desktop backend for Debian's xdg-desktop-portal: the interface
org.freedesktop.impl.portal.RemoteDesktop as the portal calls it, with a session object
(org.freedesktop.impl.portal.Session) at each session handle the portal names.

Each call is checked the way a desktop's backend would see it: request and session handles
named after the same caller, a known session, SelectDevices before Start, events only in a
started session and only for the device types it was granted. A call that breaks a rule fails
with InvalidArgs, and every call is logged, one line each.

Parameters: start_response, the answer to Start (0 granted, 1 cancelled by the user, 2 refused
otherwise; 0 when absent).

Mock methods (org.freedesktop.DBus.Mock on the main object): GetLog() gives the log lines so far;
CloseSessions() ends every started session as the desktop does when the user stops it.
'''

import dbus

from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = 'org.freedesktop.impl.portal.desktop.mirelune'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.impl.portal.RemoteDesktop'
SYSTEM_BUS = False

SESSION_IFACE = 'org.freedesktop.impl.portal.Session'
KEYBOARD, POINTER, TOUCHSCREEN = 1, 2, 4
AVAILABLE = KEYBOARD | POINTER | TOUCHSCREEN
REQUEST_PREFIX = '/org/freedesktop/portal/desktop/request/'
SESSION_PREFIX = '/org/freedesktop/portal/desktop/session/'


# The session's input events: each method's arguments after the session handle and the options,
# and the device type it needs.
EVENTS = [
    ('NotifyKeyboardKeycode', 'iu', KEYBOARD),
    ('NotifyKeyboardKeysym', 'iu', KEYBOARD),
    ('NotifyPointerMotion', 'dd', POINTER),
    ('NotifyPointerMotionAbsolute', 'udd', POINTER),
    ('NotifyPointerButton', 'iu', POINTER),
    ('NotifyPointerAxis', 'dd', POINTER),
    ('NotifyPointerAxisDiscrete', 'ui', POINTER),
]


def load(mock, parameters):
    mock.start_response = int(parameters.get('start_response', 0))
    mock.sessions = {}
    mock.entries = []
    mock.AddProperties(MAIN_IFACE, {'AvailableDeviceTypes': dbus.UInt32(AVAILABLE), 'version': dbus.UInt32(1)})
    for name, signature, device in EVENTS:
        mock.AddMethod(MAIN_IFACE, name, 'oa{sv}' + signature, '', _event_method(name, device))


def _refuse(message):
    raise dbus.exceptions.DBusException(message, name='org.freedesktop.DBus.Error.InvalidArgs')


def _caller(path, prefix):
    if not path.startswith(prefix) or path.count('/') != prefix.count('/') + 1:
        _refuse(f'{path} is not named {prefix}SENDER/TOKEN')
    return path[len(prefix):].split('/')[0]


def _check_handles(handle, session_handle):
    if _caller(handle, REQUEST_PREFIX) != _caller(session_handle, SESSION_PREFIX):
        _refuse(f'request {handle} and session {session_handle} belong to different callers')


def _session(mock, session_handle, started):
    session = mock.sessions.get(str(session_handle))
    if session is None:
        _refuse(f'no session {session_handle}')
    if session['started'] != started:
        _refuse('the session has not started' if started else 'the session has already started')
    return session


def _event_method(name, device):
    def event(mock, session_handle, options, *values):
        session = _session(mock, session_handle, True)
        if not session['types'] & device:
            _refuse(f'the session was not granted device type {device}')
        mock.entries.append(' '.join([name] + [f'{value:g}' if isinstance(value, float) else str(int(value)) for value in values]))
    return event


def _close(session_object):
    mock = mockobject.objects[MAIN_OBJ]
    mock.sessions.pop(str(session_object._object_path), None)
    mock.entries.append('Close')


@dbus.service.method(MAIN_IFACE, in_signature='oosa{sv}', out_signature='ua{sv}')
def CreateSession(self, handle, session_handle, app_id, options):
    _check_handles(handle, session_handle)
    if str(session_handle) in self.sessions:
        _refuse(f'session {session_handle} exists')
    self.sessions[str(session_handle)] = {'types': None, 'started': False}
    self.AddObject(session_handle, SESSION_IFACE, {'version': dbus.UInt32(1)}, [('Close', '', '', _close)])
    self.entries.append(f'CreateSession app_id="{app_id}"')
    return (dbus.UInt32(0), dbus.Dictionary({'session_id': str(session_handle)}, signature='sv'))


@dbus.service.method(MAIN_IFACE, in_signature='oosa{sv}', out_signature='ua{sv}')
def SelectDevices(self, handle, session_handle, app_id, options):
    _check_handles(handle, session_handle)
    session = _session(self, session_handle, False)
    types = int(options.get('types', AVAILABLE))
    if types & ~AVAILABLE or types == 0:
        _refuse(f'device types {types} are not available')
    session['types'] = types
    self.entries.append(f'SelectDevices types={types}')
    return (dbus.UInt32(0), dbus.Dictionary({}, signature='sv'))


@dbus.service.method(MAIN_IFACE, in_signature='oossa{sv}', out_signature='ua{sv}')
def Start(self, handle, session_handle, app_id, parent_window, options):
    _check_handles(handle, session_handle)
    session = _session(self, session_handle, False)
    if session['types'] is None:
        _refuse('Start before SelectDevices')
    self.entries.append(f'Start response={self.start_response}')
    if self.start_response != 0:
        return (dbus.UInt32(self.start_response), dbus.Dictionary({}, signature='sv'))
    session['started'] = True
    return (dbus.UInt32(0), dbus.Dictionary({'devices': dbus.UInt32(session['types'])}, signature='sv'))


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='as')
def GetLog(self):
    return dbus.Array(self.entries, signature='s')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='')
def CloseSessions(self):
    for path in [path for path, session in self.sessions.items() if session['started']]:
        del self.sessions[path]
        mockobject.objects[path].EmitSignal(SESSION_IFACE, 'Closed', '', [])
        self.entries.append('closed by the desktop')
