'''A Secret Service (org.freedesktop.Secret.Service) on the session bus that starts without a
keyring, as a keyring daemon does before the first login keyring exists: the first client that
stores an item has to create the default collection, and that takes a prompt (as "Choose password
for new keyring" does), which waits until the test answers it.

What a client meets, as the Secret Service API has it: OpenSession with the "plain" algorithm
(others are NotSupported), ReadAlias, CreateCollection returning the prompt's path,
Prompt.Prompt, then Completed(dismissed, result) once answered; Collection.CreateItem (at the
collection's path or its alias's, /org/freedesktop/secrets/aliases/default), replacing
an item with equal attributes when asked; SearchItems and GetSecrets. Secrets must come in an
open session. A call that breaks a rule fails as the service would, and each call is logged.

A keyring can also start locked, as after a login that did not unlock it: then a search finds its
items locked, reading one takes Unlock, whose prompt ("Unlock the login keyring") waits the
same way, and storing into it fails with IsLocked until it is unlocked; dismissed, nothing is
unlocked.

Mock methods (org.freedesktop.DBus.Mock on the service object): PendingPrompts() counts the
prompts shown and not answered; AnswerPrompts(dismissed) answers each of them; AddLockedItem(
attributes, secret) makes the default keyring, locked, with that item; GetLog() gives the log
lines so far.
'''

import dbus

from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = 'org.freedesktop.secrets'
MAIN_OBJ = '/org/freedesktop/secrets'
MAIN_IFACE = 'org.freedesktop.Secret.Service'
SYSTEM_BUS = False

COLLECTION_IFACE = 'org.freedesktop.Secret.Collection'
ITEM_IFACE = 'org.freedesktop.Secret.Item'
PROMPT_IFACE = 'org.freedesktop.Secret.Prompt'
SESSION_IFACE = 'org.freedesktop.Secret.Session'
COLLECTION = '/org/freedesktop/secrets/collection/login'
DEFAULT_ALIAS = '/org/freedesktop/secrets/aliases/default'  # the same collection, as clients name it
NO_OBJECT = dbus.ObjectPath('/')


def load(mock, parameters):
    mock.sessions = set()
    mock.collection = None
    mock.items = {}  # path: (attributes, secret bytes, content type)
    mock.locked = set()  # the paths of the items locked
    mock.prompts = {}  # path: what answering it does, given dismissed
    mock.prompts_made = 0
    mock.shown = []
    mock.entries = []
    mock.AddProperties(MAIN_IFACE, {'Collections': dbus.Array([], signature='o')})


def _fail(name, message):
    raise dbus.exceptions.DBusException(message, name=name)


def _session(mock, path):
    if str(path) not in mock.sessions:
        _fail('org.freedesktop.Secret.Error.NoSession', f'no session {path}')


def _add_prompt(mock, on_answer):
    mock.prompts_made += 1
    path = f'/org/freedesktop/secrets/prompt/p{mock.prompts_made}'
    mock.prompts[path] = on_answer
    mock.AddObject(path, PROMPT_IFACE, {}, [('Prompt', 's', '', _show), ('Dismiss', '', '', _dismiss)])
    return dbus.ObjectPath(path)


def _show(prompt, window_id):
    mock = mockobject.objects[MAIN_OBJ]
    path = str(prompt._object_path)
    if path not in mock.prompts or path in mock.shown:
        _fail('org.freedesktop.Secret.Error.NoSuchObject', f'no prompt {path} to show')
    mock.shown.append(path)
    mock.entries.append(f'Prompt {path}')


def _dismiss(prompt):
    mock = mockobject.objects[MAIN_OBJ]
    _answer(mock, str(prompt._object_path), True)


def _answer(mock, path, dismissed):
    on_answer = mock.prompts.pop(path)
    if path in mock.shown:
        mock.shown.remove(path)
    result = on_answer(dismissed)
    mock.entries.append(f'Completed {path} dismissed={dismissed}')
    mockobject.objects[path].EmitSignal(PROMPT_IFACE, 'Completed', 'bv', [dbus.Boolean(dismissed), result])


@dbus.service.method(MAIN_IFACE, in_signature='sv', out_signature='vo')
def OpenSession(self, algorithm, value):
    if algorithm != 'plain':
        _fail('org.freedesktop.DBus.Error.NotSupported', f'algorithm {algorithm} is not supported')
    path = f'/org/freedesktop/secrets/session/s{len(self.sessions) + 1}'
    self.sessions.add(path)
    self.AddObject(path, SESSION_IFACE, {}, [('Close', '', '', '')])
    self.entries.append('OpenSession plain')
    return (dbus.String('', variant_level=1), dbus.ObjectPath(path))


@dbus.service.method(MAIN_IFACE, in_signature='s', out_signature='o')
def ReadAlias(self, name):
    self.entries.append(f'ReadAlias {name}')
    return dbus.ObjectPath(self.collection) if name == 'default' and self.collection else NO_OBJECT


def _make_collection(mock, label, locked):
    mock.collection = COLLECTION
    for path in (COLLECTION, DEFAULT_ALIAS):
        mock.AddObject(path, COLLECTION_IFACE, {'Label': label, 'Locked': locked, 'Items': dbus.Array([], signature='o')}, [])
    mock.Set(MAIN_IFACE, 'Collections', dbus.Array([COLLECTION], signature='o'))


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}s', out_signature='oo')
def CreateCollection(self, properties, alias):
    self.entries.append(f'CreateCollection alias={alias}')
    if self.collection:
        return (dbus.ObjectPath(self.collection), NO_OBJECT)

    def create(dismissed):
        if dismissed:
            return dbus.ObjectPath('/', variant_level=1)
        _make_collection(self, properties.get(COLLECTION_IFACE + '.Label', ''), False)
        return dbus.ObjectPath(COLLECTION, variant_level=1)

    return (NO_OBJECT, _add_prompt(self, create))


@dbus.service.method(COLLECTION_IFACE, in_signature='a{sv}(oayays)b', out_signature='oo')
def CreateItem(self, properties, secret, replace):
    mock = mockobject.objects[MAIN_OBJ]
    if not mock.collection or str(self._object_path) not in (COLLECTION, DEFAULT_ALIAS):
        _fail('org.freedesktop.Secret.Error.NoSuchObject', f'no collection {self._object_path}')
    if mock.locked:
        _fail('org.freedesktop.Secret.Error.IsLocked', f'collection {self._object_path} is locked')
    session, _parameters, value, content_type = secret
    _session(mock, session)
    attributes = {str(k): str(v) for k, v in properties.get(ITEM_IFACE + '.Attributes', {}).items()}
    path = next((p for p, item in mock.items.items() if item[0] == attributes), None)
    if path is None or not replace:
        path = f'{COLLECTION}/i{len(mock.items) + 1}'
        mock.AddObject(path, ITEM_IFACE, {'Attributes': dbus.Dictionary(attributes, signature='ss'), 'Locked': False}, [])
    mock.items[path] = (attributes, bytes(value), str(content_type))
    mock.entries.append(f'CreateItem {" ".join(f"{k}={v}" for k, v in sorted(attributes.items()))}')
    return (dbus.ObjectPath(path), NO_OBJECT)


@dbus.service.method(MAIN_IFACE, in_signature='a{ss}', out_signature='aoao')
def SearchItems(self, attributes):
    wanted = {str(k): str(v) for k, v in attributes.items()}
    found = [p for p, item in self.items.items() if wanted.items() <= item[0].items()]
    unlocked = [dbus.ObjectPath(p) for p in found if p not in self.locked]
    locked = [dbus.ObjectPath(p) for p in found if p in self.locked]
    self.entries.append(f'SearchItems found={len(unlocked)} locked={len(locked)}')
    return (dbus.Array(unlocked, signature='o'), dbus.Array(locked, signature='o'))


@dbus.service.method(MAIN_IFACE, in_signature='aoo', out_signature='a{o(oayays)}')
def GetSecrets(self, items, session):
    _session(self, session)
    secrets = {}
    for path in items:
        if str(path) in self.items and str(path) not in self.locked:
            _attributes, value, content_type = self.items[str(path)]
            secrets[path] = (session, dbus.ByteArray(b''), dbus.ByteArray(value), content_type)
    return dbus.Dictionary(secrets, signature='o(oayays)')


@dbus.service.method(MAIN_IFACE, in_signature='ao', out_signature='aoo')
def Unlock(self, objects):
    asked = [str(o) for o in objects]
    waiting = [p for p in asked if p in self.locked or (p in (COLLECTION, DEFAULT_ALIAS) and self.locked)]
    if not waiting:
        return (dbus.Array(objects, signature='o'), NO_OBJECT)
    self.entries.append(f'Unlock {len(waiting)} locked')

    def unlock(dismissed):
        if dismissed:
            return dbus.Array([], signature='o', variant_level=1)
        for path in self.locked:
            mockobject.objects[path].Set(ITEM_IFACE, 'Locked', False)
        self.locked.clear()
        for path in (COLLECTION, DEFAULT_ALIAS):
            mockobject.objects[path].Set(COLLECTION_IFACE, 'Locked', False)
        return dbus.Array([dbus.ObjectPath(p) for p in asked], signature='o', variant_level=1)

    done = [dbus.ObjectPath(p) for p in asked if p not in waiting]
    return (dbus.Array(done, signature='o'), _add_prompt(self, unlock))


@dbus.service.method(MOCK_IFACE, in_signature='a{ss}ay', out_signature='')
def AddLockedItem(self, attributes, secret):
    if not self.collection:
        _make_collection(self, 'Login', True)
    path = f'{COLLECTION}/i{len(self.items) + 1}'
    values = {str(k): str(v) for k, v in attributes.items()}
    self.AddObject(path, ITEM_IFACE, {'Attributes': dbus.Dictionary(values, signature='ss'), 'Locked': True}, [])
    self.items[path] = (values, bytes(secret), 'text/plain')
    self.locked.add(path)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='u')
def PendingPrompts(self):
    return dbus.UInt32(len(self.shown))


@dbus.service.method(MOCK_IFACE, in_signature='b', out_signature='')
def AnswerPrompts(self, dismissed):
    for path in list(self.shown):
        _answer(self, path, bool(dismissed))


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='as')
def GetLog(self):
    return dbus.Array(self.entries, signature='s')
