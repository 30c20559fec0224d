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

Mock methods (org.freedesktop.DBus.Mock on the service object): PendingPrompts() counts the
prompts shown and not answered; AnswerPrompts(dismissed) answers each of them; GetLog() gives
the log lines so far.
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


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}s', out_signature='oo')
def CreateCollection(self, properties, alias):
    self.entries.append(f'CreateCollection alias={alias}')
    if self.collection:
        return (dbus.ObjectPath(self.collection), NO_OBJECT)

    def create(dismissed):
        if dismissed:
            return dbus.ObjectPath('/', variant_level=1)
        self.collection = COLLECTION
        for path in (COLLECTION, DEFAULT_ALIAS):
            self.AddObject(path, COLLECTION_IFACE,
                           {'Label': properties.get(COLLECTION_IFACE + '.Label', ''), 'Locked': False,
                            'Items': dbus.Array([], signature='o')}, [])
        self.Set(MAIN_IFACE, 'Collections', dbus.Array([COLLECTION], signature='o'))
        return dbus.ObjectPath(COLLECTION, variant_level=1)

    return (NO_OBJECT, _add_prompt(self, create))


@dbus.service.method(COLLECTION_IFACE, in_signature='a{sv}(oayays)b', out_signature='oo')
def CreateItem(self, properties, secret, replace):
    mock = mockobject.objects[MAIN_OBJ]
    if not mock.collection or str(self._object_path) not in (COLLECTION, DEFAULT_ALIAS):
        _fail('org.freedesktop.Secret.Error.NoSuchObject', f'no collection {self._object_path}')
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
    found = [dbus.ObjectPath(p) for p, item in self.items.items() if wanted.items() <= item[0].items()]
    self.entries.append(f'SearchItems found={len(found)}')
    return (dbus.Array(found, signature='o'), dbus.Array([], signature='o'))


@dbus.service.method(MAIN_IFACE, in_signature='aoo', out_signature='a{o(oayays)}')
def GetSecrets(self, items, session):
    _session(self, session)
    secrets = {}
    for path in items:
        if str(path) in self.items:
            _attributes, value, content_type = self.items[str(path)]
            secrets[path] = (session, dbus.ByteArray(b''), dbus.ByteArray(value), content_type)
    return dbus.Dictionary(secrets, signature='o(oayays)')


@dbus.service.method(MAIN_IFACE, in_signature='ao', out_signature='aoo')
def Unlock(self, objects):
    return (dbus.Array(objects, signature='o'), NO_OBJECT)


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
