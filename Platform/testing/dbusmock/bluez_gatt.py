'''BlueZ for the Bluetooth backend's tests: python-dbusmock's bluez5 template, plus the GATT
objects BlueZ keeps for a connected LE device (org.bluez.GattService1, GattCharacteristic1 and
GattDescriptor1, as in BlueZ's doc/gatt-api.txt), and device Connect and Disconnect calls that
keep the device's Connected and ServicesResolved properties as BlueZ does.

Connect only marks the link up: the test decides when the services are resolved by setting
ServicesResolved, as bluetoothd does once its GATT discovery is done.
'''

import dbus

from dbusmock import mockobject
from dbusmock.templates import bluez5
from dbusmock.templates.bluez5 import *  # noqa: F401,F403 (the template's own methods and names)

GATT_SERVICE_IFACE = 'org.bluez.GattService1'
GATT_CHARACTERISTIC_IFACE = 'org.bluez.GattCharacteristic1'
GATT_DESCRIPTOR_IFACE = 'org.bluez.GattDescriptor1'


def load(mock, parameters):
    bluez5.load(mock, parameters)


def _update(obj, interface, changes):
    '''Stores the properties and tells the bus, as bluetoothd does.'''
    for name, value in changes.items():
        obj.props[interface][name] = value
    obj.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as', [interface, changes, []])


def _connect(device):
    if device.props[bluez5.DEVICE_IFACE]['Connected']:
        raise dbus.exceptions.DBusException('Already Connected', name='org.bluez.Error.AlreadyConnected')
    _update(device, bluez5.DEVICE_IFACE, {'Connected': dbus.Boolean(True, variant_level=1)})


def _disconnect(device):
    if not device.props[bluez5.DEVICE_IFACE]['Connected']:
        raise dbus.exceptions.DBusException('Not Connected', name='org.bluez.Error.NotConnected')
    _update(device, bluez5.DEVICE_IFACE, {'ServicesResolved': dbus.Boolean(False, variant_level=1),
                                          'Connected': dbus.Boolean(False, variant_level=1)})


@dbus.service.method(bluez5.BLUEZ_MOCK_IFACE, in_signature='sss', out_signature='s')
def AddDevice(self, adapter_device_name, device_address, alias):
    '''bluez5's AddDevice, with a Connect and Disconnect that keep the device's properties.'''
    path = bluez5.AddDevice(self, adapter_device_name, device_address, alias)
    device = mockobject.objects[path]
    device.AddMethods(bluez5.DEVICE_IFACE, [('Connect', '', '', _connect), ('Disconnect', '', '', _disconnect)])
    device.next_handle = 0x0010
    return path


def _add_attribute(parent_path, kind, interface, properties, methods):
    '''Adds a GATT object below its parent, named by its attribute handle as BlueZ names it.'''
    device = mockobject.objects[parent_path[:parent_path.index('/dev_') + len('/dev_XX_XX_XX_XX_XX_XX')]]
    path = f'{parent_path}/{kind}{device.next_handle:04x}'
    device.next_handle += 1
    manager = mockobject.objects['/']
    manager.AddObject(path, interface, properties, methods)
    manager.EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}', [  # noqa: F405
        dbus.ObjectPath(path), {interface: properties}])
    return path


def _read_value(attribute, _options):
    return attribute.props[attribute.interface]['Value']


def _write_value(attribute, value, _options):
    attribute.props[attribute.interface]['Value'] = dbus.Array(value, signature='y', variant_level=1)


def _set_notifying(characteristic, notifying):
    _update(characteristic, GATT_CHARACTERISTIC_IFACE, {'Notifying': dbus.Boolean(notifying, variant_level=1)})


@dbus.service.method(bluez5.BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='s')
def AddGattService(self, device_path, uuid):
    '''Adds a primary service to a device; returns its object path.'''
    return _add_attribute(device_path, 'service', GATT_SERVICE_IFACE, {
        'UUID': dbus.String(uuid, variant_level=1),
        'Device': dbus.ObjectPath(device_path, variant_level=1),
        'Primary': dbus.Boolean(True, variant_level=1),
        'Includes': dbus.Array([], signature='o', variant_level=1),
    }, [])


@dbus.service.method(bluez5.BLUEZ_MOCK_IFACE, in_signature='ssasay', out_signature='s')
def AddGattCharacteristic(self, service_path, uuid, flags, value):
    '''Adds a characteristic with its flags ("read", "notify", ...) and value; returns its path.'''
    return _add_attribute(service_path, 'char', GATT_CHARACTERISTIC_IFACE, {
        'UUID': dbus.String(uuid, variant_level=1),
        'Service': dbus.ObjectPath(service_path, variant_level=1),
        'Value': dbus.Array(value, signature='y', variant_level=1),
        'Notifying': dbus.Boolean(False, variant_level=1),
        'Flags': dbus.Array(flags, signature='s', variant_level=1),
    }, [
        ('ReadValue', 'a{sv}', 'ay', _read_value),
        ('WriteValue', 'aya{sv}', '', _write_value),
        ('StartNotify', '', '', lambda characteristic: _set_notifying(characteristic, True)),
        ('StopNotify', '', '', lambda characteristic: _set_notifying(characteristic, False)),
    ])


@dbus.service.method(bluez5.BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='s')
def AddGattDescriptor(self, characteristic_path, uuid):
    '''Adds a descriptor, such as the client configuration "2902"; returns its path.'''
    return _add_attribute(characteristic_path, 'desc', GATT_DESCRIPTOR_IFACE, {
        'UUID': dbus.String(uuid, variant_level=1),
        'Characteristic': dbus.ObjectPath(characteristic_path, variant_level=1),
        'Value': dbus.Array([], signature='y', variant_level=1),
    }, [
        ('ReadValue', 'a{sv}', 'ay', _read_value),
        ('WriteValue', 'aya{sv}', '', _write_value),
    ])
