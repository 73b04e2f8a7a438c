"""The settings dialog takes the keyboard itself: with no window manager
and under openbox, Ctrl+P and then keys alone (no window is focused for the
dialog) walk its categories, the folder picker opened from it says its
title and gives the keyboard back, whose close says the button once, and
Escape returns the keyboard to the window, where a typed line runs."""
import contextlib
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, purge, step, wait_until  # noqa: E402

SETTINGS = {"language": "en", "user_id": "u-e2e", "last_run_version": "2.0", "voice_name": "record:en"}


def window_manager_running():
    """The root window names a window manager's check window."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XFree.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        return False
    try:
        atom = x.XInternAtom(display, b"_NET_SUPPORTING_WM_CHECK", 1)
        if not atom:
            return False
        kind, fmt, count, rest, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        x.XGetWindowProperty(display, x.XDefaultRootWindow(display), atom, 0, 1, 0, 0, ctypes.byref(kind),
                             ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(rest), ctypes.byref(data))
        if data.value:
            x.XFree(data)
        return count.value > 0
    finally:
        x.XCloseDisplay(display)


def start_openbox():
    """Starts openbox on this display and waits until it manages windows."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def running():
        if wm.poll() is not None:
            raise Failure("openbox ended at once (status %s)" % wm.returncode)
        return window_manager_running()

    try:
        wait_until("openbox", running, limit=15.0, step=0.1)
    except Failure:
        wm.kill()
        wm.wait()
        raise
    return wm


@contextlib.contextmanager
def under_openbox():
    """Openbox manages this display's windows for the `with` block."""
    wm = start_openbox()
    try:
        yield wm
    finally:
        wm.terminate()
        try:
            wm.wait(timeout=5)
        except subprocess.TimeoutExpired:
            wm.kill()
            wm.wait()


def walk_by_keys_alone(binary, manager):
    s = Session(binary, settings=SETTINGS)
    try:
        s.start()
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()
        mark = len(s.requests())
        s.key("ctrl+p")
        wait_until("the category list", lambda: purge("Categories: General") in heard_after(s, mark))
        time.sleep(0.3)
        step(s, ["Down"], purge("Voice"))
        step(s, ["Down"], purge("Sounds"))
        step(s, ["Down"], purge("Storage"))
        step(s, ["Return"], purge("Folder with saved programs: " + os.path.join(s.home, "Tolvan Basic")))
        step(s, ["Tab"], purge("Select folder..."))
        # The picker: its title, then the keyboard is its own.
        mark = len(s.requests())
        s.key("Return")
        wait_until("the picker's title", lambda: "SPEAK_BLOCKING@56 Select programs folder" in heard_after(s, mark))
        time.sleep(0.5)
        mark = len(s.requests())
        s.key("Escape")
        wait_until("the cancel", lambda: purge("Cancelled") in heard_after(s, mark))
        time.sleep(1.0)
        said = [r for r in heard_after(s, mark) if r.startswith("SPEAK")]
        if said.count(purge("Select folder...")) != 1 or said[-1] != purge("Cancelled"):
            raise Failure("%s: after the picker's cancel heard %r" % (manager, said))
        # Still the dialog's keyboard: Shift+Tab goes back to the field.
        step(s, ["shift+Tab"], purge("Folder with saved programs: " + os.path.join(s.home, "Tolvan Basic")))
        mark = len(s.requests())
        s.key("Escape")
        try:
            wait_until("the dialog's cancel", lambda: "SPEAK_BLOCKING@56 Cancelled" in heard_after(s, mark))
        except Failure:
            raise Failure("%s: after Escape heard %r" % (manager, heard_after(s, mark)))
        wait_until("the mode", lambda: purge("Interactive mode") in heard_after(s, mark))
        time.sleep(0.3)
        # The window has the keyboard again.
        mark = len(s.requests())
        s.type("PRINT 6*7")
        s.key("Return")
        wait_until(manager + ": the typed line's answer",
                   lambda: "SPEAK_BLOCKING@56 42" in heard_after(s, mark))
    finally:
        s.close()


def main(binary):
    walk_by_keys_alone(binary, "no window manager")
    print("passed: no window manager")
    with under_openbox():
        walk_by_keys_alone(binary, "openbox")
        print("passed: openbox")


if __name__ == "__main__":
    main(sys.argv[1])
