#!/usr/bin/python3
"""A small bus service for the automation tests: org.tavolin.Test at /org/tavolin/Test
with methods, properties, an array and a signal. Prints "ready" once its name is owned."""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IFACE = "org.tavolin.Test"
PATH = "/org/tavolin/Test"
XML = """<node>
 <interface name="org.tavolin.Test">
  <method name="Add"><arg type="i" direction="in"/><arg type="i" direction="in"/><arg type="i" direction="out"/></method>
  <method name="Echo"><arg type="s" direction="in"/><arg type="s" direction="out"/></method>
  <method name="Join"><arg type="as" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="out"/></method>
  <method name="Half"><arg type="d" direction="in"/><arg type="d" direction="out"/></method>
  <method name="Pair"><arg type="s" direction="out"/><arg type="i" direction="out"/></method>
  <method name="Nothing"/>
  <method name="Fail"/>
  <method name="Emit"><arg type="s" direction="in"/></method>
  <method name="Lookup"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
  <property name="Name" type="s" access="readwrite"/>
  <property name="Count" type="i" access="read"/>
  <property name="Items" type="as" access="read"/>
  <property name="Big" type="t" access="read"/>
  <property name="On" type="b" access="read"/>
  <signal name="Changed"><arg type="s"/><arg type="i"/></signal>
 </interface>
 <node name="child"><interface name="org.tavolin.Child"><method name="Hidden"/></interface></node>
 <interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <method name="Set"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="in"/></method>
 </interface>
</node>"""


class TestObject(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.name = "first"

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s")
    def Introspect(self):
        return XML

    @dbus.service.method(IFACE, in_signature="ii", out_signature="i")
    def Add(self, a, b):
        return a + b

    @dbus.service.method(IFACE, in_signature="s", out_signature="s")
    def Echo(self, text):
        return text

    @dbus.service.method(IFACE, in_signature="ass", out_signature="s")
    def Join(self, items, separator):
        return separator.join(items)

    @dbus.service.method(IFACE, in_signature="d", out_signature="d")
    def Half(self, x):
        return x / 2

    @dbus.service.method(IFACE, out_signature="si")
    def Pair(self):
        return ("two", 2)

    @dbus.service.method(IFACE)
    def Nothing(self):
        pass

    @dbus.service.method(IFACE)
    def Fail(self):
        raise dbus.exceptions.DBusException("org.tavolin.Test.Error", "failed on purpose")

    @dbus.service.method(IFACE, in_signature="s")
    def Emit(self, text):
        self.Changed(text, len(text))

    @dbus.service.method(IFACE, in_signature="s", out_signature="a{sv}")
    def Lookup(self, key):
        return {"key": key, "length": dbus.Int32(len(key))}

    @dbus.service.signal(IFACE, signature="si")
    def Changed(self, text, n):
        pass

    def _properties(self):
        return {
            "Name": dbus.String(self.name),
            "Count": dbus.Int32(3),
            "Items": dbus.Array(["alpha", "beta", "gamma"], signature="s"),
            "Big": dbus.UInt64(2**40),
            "On": dbus.Boolean(True),
        }

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        props = self._properties()
        if interface != IFACE or prop not in props:
            raise dbus.exceptions.DBusException("org.freedesktop.DBus.Error.UnknownProperty", prop)
        return props[prop]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ssv")
    def Set(self, interface, prop, value):
        if interface != IFACE or prop != "Name":
            raise dbus.exceptions.DBusException("org.freedesktop.DBus.Error.PropertyReadOnly", prop)
        self.name = str(value)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = dbus.service.BusName(IFACE, bus)
    service = TestObject(bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del keep, service


if __name__ == "__main__":
    sys.exit(main())
