#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A person at a mutter (or GNOME Shell) session, through its RemoteDesktop
and ScreenCast D-Bus interfaces: the pointer and the keys go through the
compositor as a real device's would, and pictures are what its monitor shows,
pointer included. Reads one command a line on standard input and answers
"ok" or "error: why" on standard output:
  move X Y | button N down|up (1 left, 2 middle, 3 right) | key KEYSYM down|up | shot OUT.ppm
Needs DBUS_SESSION_BUS_ADDRESS of the compositor's session and PipeWire on it."""
import sys
import time

import gi
gi.require_version('Gst', '1.0')
from gi.repository import Gio, GLib, Gst

RD, SC = 'org.gnome.Mutter.RemoteDesktop', 'org.gnome.Mutter.ScreenCast'
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # evdev BTN_LEFT, BTN_MIDDLE, BTN_RIGHT


class Session:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        # GNOME Shell takes the names a little after its Xwayland is up.
        for name in (RD, SC):
            self.await_name(name)
        self.desktop, = self.call(RD, '/org/gnome/Mutter/RemoteDesktop', RD, 'CreateSession')
        session_id = self.call(RD, self.desktop, 'org.freedesktop.DBus.Properties', 'Get',
                               GLib.Variant('(ss)', (RD + '.Session', 'SessionId')))[0]
        cast, = self.call(SC, '/org/gnome/Mutter/ScreenCast', SC, 'CreateSession',
                          GLib.Variant('(a{sv})', ({'remote-desktop-session-id': GLib.Variant('s', session_id)},)))
        # The primary monitor, the pointer drawn into the picture.
        self.stream, = self.call(SC, cast, SC + '.Session', 'RecordMonitor',
                                 GLib.Variant('(sa{sv})', ('', {'cursor-mode': GLib.Variant('u', 1)})))
        nodes = []
        self.bus.signal_subscribe(SC, SC + '.Stream', 'PipeWireStreamAdded', self.stream, None, 0,
                                  lambda *signal: nodes.append(signal[5].unpack()[0]))
        self.call(RD, self.desktop, RD + '.Session', 'Start')
        context = GLib.MainContext.default()
        deadline = GLib.get_monotonic_time() + 10_000_000
        while not nodes and GLib.get_monotonic_time() < deadline:
            context.iteration(True)
        if not nodes:
            raise RuntimeError('no PipeWire stream')
        Gst.init(None)
        # Always the newest frame: a picture taken is what the monitor shows now.
        self.pipeline = Gst.parse_launch(
            'pipewiresrc path=%d always-copy=true ! videoconvert ! video/x-raw,format=RGBx ! '
            'appsink name=sink max-buffers=1 drop=true sync=false' % nodes[0])
        self.sink = self.pipeline.get_by_name('sink')
        self.pipeline.set_state(Gst.State.PLAYING)

    def await_name(self, name, seconds=10):
        deadline = time.monotonic() + seconds
        while not self.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'NameHasOwner',
                            GLib.Variant('(s)', (name,)))[0]:
            if time.monotonic() > deadline:
                raise RuntimeError(name + ' never appeared on the bus')
            time.sleep(0.05)

    def call(self, destination, path, interface, method, args=None):
        return self.bus.call_sync(destination, path, interface, method, args, None, 0, 10000, None).unpack()

    def notify(self, method, signature, *args):
        self.call(RD, self.desktop, RD + '.Session', method, GLib.Variant(signature, args))

    def shot(self, path):
        sample = self.sink.get_property('last-sample') or self.sink.emit('try-pull-sample', 5 * Gst.SECOND)
        if sample is None:
            raise RuntimeError('no frame')
        structure = sample.get_caps().get_structure(0)
        width, height = structure.get_value('width'), structure.get_value('height')
        ok, mapped = sample.get_buffer().map(Gst.MapFlags.READ)
        if not ok:
            raise RuntimeError('frame not readable')
        rgbx = bytes(mapped.data)
        sample.get_buffer().unmap(mapped)
        rgb = bytearray(width * height * 3)
        for channel in range(3):
            rgb[channel::3] = rgbx[channel:width * height * 4:4]
        with open(path, 'wb') as out:
            out.write(b'P6\n%d %d\n255\n' % (width, height))
            out.write(rgb)

    def run(self, words):
        if words[0] == 'move':
            self.notify('NotifyPointerMotionAbsolute', '(sdd)', self.stream, float(words[1]), float(words[2]))
        elif words[0] == 'button':
            self.notify('NotifyPointerButton', '(ib)', BUTTONS[int(words[1])], words[2] == 'down')
        elif words[0] == 'key':
            self.notify('NotifyKeyboardKeysym', '(ub)', int(words[1], 0), words[2] == 'down')
        elif words[0] == 'shot':
            self.shot(words[1])
        else:
            raise ValueError('unknown command ' + words[0])


def main():
    try:
        session = Session()
        print('ok', flush=True)
    except Exception as failure:  # the test reads why and gives up on the session
        print('error: %s' % failure, flush=True)
        return
    context = GLib.MainContext.default()
    for line in sys.stdin:
        try:
            session.run(line.split())
            answer = 'ok'
        except Exception as failure:
            answer = 'error: %s' % failure
        while context.pending():
            context.iteration(False)
        print(answer, flush=True)


main()
