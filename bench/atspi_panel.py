# SPDX-License-Identifier: GPL-3.0-or-later
# Run by bench/atspi-panel inside a private D-Bus session.
import collections
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

program = os.environ["ONDRIX_ATSPI_PROGRAM"]
work = os.environ["ONDRIX_ATSPI_WORK"]

# Turn the accessibility bus on for this session, as a desktop with a screen
# reader does.
subprocess.run(["/usr/bin/gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
                "IsEnabled", "<true>"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
           XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_RUNTIME_DIR=work)
# A settings file with the synth chosen: no first-start question.
os.makedirs(os.path.join(work, "config", "ondrix"), exist_ok=True)
with open(os.path.join(work, "config", "ondrix", "ONDRIX.INI"), "w") as f:
    f.write("[OPTIONS]\nSynth=%s\n" % ("SW60" if os.environ.get("ONDRIX_ATSPI_MIXER") else "MU80"))
zoom = os.environ.get("ONDRIX_ATSPI_ZOOM", "1")
app_proc = subprocess.Popen([program, "--no-midi", "--zoom", zoom], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def focus_largest_window():
    # No window manager runs: give the program's main window the X input
    # focus, as a window manager does when it activates a window.
    import ctypes
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(None)
    root = x.XDefaultRootWindow(dpy)

    class Attributes(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                    ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                    ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                    ("root", ctypes.c_ulong), ("class", ctypes.c_int),
                    ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                    ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                    ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                    ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                    ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                    ("your_event_mask", ctypes.c_long),
                    ("do_not_propagate_mask", ctypes.c_long),
                    ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]

    root_ret, parent_ret = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x.XQueryTree(ctypes.c_void_p(dpy), ctypes.c_ulong(root), ctypes.byref(root_ret),
                 ctypes.byref(parent_ret), ctypes.byref(children), ctypes.byref(count))
    best, area = None, 0
    for i in range(count.value):
        a = Attributes()
        x.XGetWindowAttributes(ctypes.c_void_p(dpy), ctypes.c_ulong(children[i]), ctypes.byref(a))
        if a.map_state == 2 and a.width * a.height > area:  # IsViewable
            best, area = children[i], a.width * a.height
    if best is not None:
        x.XSetInputFocus(ctypes.c_void_p(dpy), ctypes.c_ulong(best), 1, 0)  # RevertToPointerRoot
        x.XFlush(ctypes.c_void_p(dpy))
    return dpy


def find_app(timeout=90.0):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name and "ondrix" in a.name.lower():
                return a
        time.sleep(0.5)
    return None


def walk(node, out):
    out.append(node)
    for i in range(node.childCount):
        c = node.getChildAtIndex(i)
        if c is not None:
            walk(c, out)


def has_value(node):
    try:
        node.queryValue()
        return True
    except NotImplementedError:
        return False


def mixer(app):
    """Opens the SW mixer through its menu item and lists its controls as the
    bus gives them; sets a knob through the bus."""
    nodes = []
    for i in range(app.childCount):
        walk(app.getChildAtIndex(i), nodes)
    item = next((n for n in nodes if n.getRoleName() == "menu item" and n.name == "SW Mixer"), None)
    if item is None:
        print("no SW Mixer menu item")
        return 1
    item.queryAction().doAction(0)
    end = time.time() + 10
    window = None
    while window is None and time.time() < end:
        time.sleep(0.5)
        window = next((app.getChildAtIndex(i) for i in range(app.childCount)
                       if app.getChildAtIndex(i).name == "SW60XG Mixer"), None)
    if window is None:
        print("the SW mixer window did not appear on the bus")
        return 1
    controls = []
    walk(window, controls)
    controls = controls[1:]
    print("SW mixer: %s '%s', %d nodes, unnamed %d, with a value %d" %
          (window.getRoleName(), window.name, len(controls),
           sum(1 for n in controls if not n.name), sum(1 for n in controls if has_value(n))))
    for n in controls:
        value = ("%g" % n.queryValue().currentValue) if has_value(n) else \
            ("checked" if n.getState().contains(pyatspi.STATE_CHECKED) else "")
        print("  %-11s %-16s %s" % (n.getRoleName(), n.name, value))
    knob = next((n for n in controls if n.name == "Mixer 00 Left"), None)
    if knob is not None:
        v = knob.queryValue()
        before = v.currentValue
        v.currentValue = before + 7
        time.sleep(0.5)
        partner = next(n for n in controls if n.name == "Mixer 01 Right")
        print("set through the bus: Mixer 00 Left %g -> %g, its linked partner %g" %
              (before, v.currentValue, partner.queryValue().currentValue))
    return 0


def main():
    app = find_app()
    if app is None:
        print("atspi-panel: the program did not appear on the bus", file=sys.stderr)
        return 1
    time.sleep(2.0)
    if os.environ.get("ONDRIX_ATSPI_MIXER"):
        return mixer(app)
    nodes = []
    for i in range(app.childCount):
        walk(app.getChildAtIndex(i), nodes)
    if os.environ.get("ONDRIX_ATSPI_TREE"):
        def show(n, depth):
            if depth > int(os.environ["ONDRIX_ATSPI_TREE"]):
                return
            print("  " * depth + "%s '%s' (%d)" % (n.getRoleName(), n.name, n.childCount))
            for i in range(n.childCount):
                show(n.getChildAtIndex(i), depth + 1)
        show(app, 0)
    roles = collections.Counter(n.getRoleName() for n in nodes)
    unnamed = [n for n in nodes if not n.name]
    unnamed_roles = collections.Counter(n.getRoleName() for n in unnamed)
    valued = [n for n in nodes if has_value(n)]
    print("nodes:", len(nodes))
    print("unnamed nodes:", len(unnamed), dict(unnamed_roles.most_common(8)))
    print("nodes with a value:", len(valued))
    print("roles:", dict(roles.most_common()))

    # A knob set through the bus: its value and text follow.
    knobs = [n for n in valued if n.name == "Part 1 Reverb Send"]
    if knobs:
        k = knobs[0]
        v = k.queryValue()
        before = v.currentValue
        v.currentValue = before + 7
        time.sleep(0.5)
        print("set through the bus: %s %s -> %s (%s)" % (k.name, before, v.currentValue,
                                                         k.getRoleName()))
        try:
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Atspi
            text = repr(Atspi.Value.get_text(k))
        except Exception as e:  # the bus or the toolkit may not offer it
            text = "(%s)" % e
        print("  its value text: %s; description: %s" % (text, k.description))
    else:
        print("no knob named 'Part 1 Reverb Send'")
    print("combo names:", sorted({n.name for n in nodes if n.getRoleName() == "combo box"}))

    # Tab from the first control: which controls the focus reaches.
    focused = []

    def on_focus(event):
        if event.detail1 == 1:
            focused.append((event.source.name, event.source.getRoleName()))

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    visible_controls = [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSABLE) and
                        n.getState().contains(pyatspi.STATE_SHOWING) and
                        n.getState().contains(pyatspi.STATE_ENABLED)]
    def pump(seconds):
        end = time.time() + seconds
        ctx = GLib.MainContext.default()
        while time.time() < end:
            while ctx.pending():
                ctx.iteration(False)
            time.sleep(0.01)

    tab = 0xFF09  # the keysym of Tab
    first = next((n for n in nodes if n.name == "IN"), None)
    if first is not None:
        focus_largest_window()
        pump(0.5)
        first.queryComponent().grabFocus()
    pump(0.5)
    if os.environ.get("ONDRIX_ATSPI_DEBUG"):
        def focus_now():
            return [n.name for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSED)]
        print("focused after grab:", focus_now(), "events", focused)
        for _ in range(3):
            pyatspi.Registry.generateKeyboardEvent(tab, None, pyatspi.KEY_SYM)
            pump(0.3)
            print("after a Tab:", focus_now(), "events", focused[-2:])
    focused.clear()
    presses = len(visible_controls) + 5
    for _ in range(presses):
        pyatspi.Registry.generateKeyboardEvent(tab, None, pyatspi.KEY_SYM)
        pump(0.03)
    pump(2.0)
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    reached = collections.Counter(focused)
    print("focusable, shown and enabled nodes:", len(visible_controls))
    print("Tab presses: %d, focus events: %d, distinct controls reached: %d" %
          (presses, len(focused), len(reached)))
    if os.environ.get("ONDRIX_ATSPI_DEBUG"):
        print("focus sequence tail:", focused[180:200])
    unnamed_focus = [f for f in reached if not f[0]]
    print("unnamed controls reached:", len(unnamed_focus), unnamed_focus[:5])
    # One round: from the first control back to it.
    start = focused[0] if focused else None
    again = focused.index(start, 1) if start in focused[1:] else None
    if again is not None:
        round_ = focused[:again]
        print("one Tab round: %d stops, %d distinct, roles %s" %
              (len(round_), len(set(round_)),
               dict(collections.Counter(r for _, r in round_).most_common())))
    return 0


try:
    rc = main()
finally:
    app_proc.terminate()
    try:
        app_proc.wait(5)
    except subprocess.TimeoutExpired:
        app_proc.kill()
sys.exit(rc)
