"""Drives the real program under a virtual X server with xdotool and reads
what it spoke (the recording speech backend) and showed (the request trace).
Every wait is bounded."""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


# The sessions whose program runs: a wait that times out says how any of
# them ended meanwhile, since a program that is gone explains the wait.
_live_sessions = []


def wait_until(what, predicate, limit=15.0, step=0.02):
    deadline = time.monotonic() + limit
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            ended = ["the program ended (%s)" % s.ended_how()
                     for s in _live_sessions if s.proc and s.proc.poll() is not None]
            raise Failure("timed out waiting for " + what + "".join("; " + e for e in ended))
        time.sleep(step)


def read_json_lines(path):
    entries = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line:
                    try:
                        entries.append(json.loads(line))
                    except ValueError:
                        pass  # a line still being written
    except FileNotFoundError:
        pass
    return entries


def xdotool(*args, timeout=10.0):
    out = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)
    return out.stdout.strip()


class Session:
    """One run of the program with its own home, settings, speech log and trace."""

    def __init__(self, binary, settings=None, extra_env=None, wrapper=None):
        self.binary = binary
        # A command the program is started through (it must exec it, so the
        # window keeps the process id), e.g. a private mount namespace.
        self.wrapper = list(wrapper or [])
        self.dir = tempfile.mkdtemp(prefix="tolvan-e2e-")
        self.home = os.path.join(self.dir, "home")
        self.config = os.path.join(self.dir, "config")
        os.makedirs(os.path.join(self.home, "Documents"))
        data = os.path.join(self.config, "Fendor", "TolvanBasicInterpreter")
        os.makedirs(data)
        if settings is not None:
            with open(os.path.join(data, "settings.json"), "w", encoding="utf-8") as f:
                json.dump(settings, f)
        # The program's own temporary files (a catalog program's download,
        # the sound libraries' folders) go with the session's folder.
        self.tmp = os.path.join(self.dir, "tmp")
        os.makedirs(self.tmp)
        self.speech_file = os.path.join(self.dir, "speech.jsonl")
        self.trace_file = os.path.join(self.dir, "trace.jsonl")
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_CACHE_HOME": os.path.join(self.dir, "cache"),
            "TOLVAN_SPEECH": "record:" + self.speech_file,
            "TOLVAN_TRACE": self.trace_file,
            "SDL_AUDIODRIVER": "dummy",
            "TMPDIR": self.tmp,
        })
        if extra_env:
            self.env.update(extra_env)
        # A sanitized build writes its reports here: a report made at exit
        # never reaches an assert, so close() reads them.
        self.sanitizer_log = os.path.join(self.dir, "sanitizer")
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            options = self.env.get(name, "")
            self.env[name] = (options + ":" if options else "") + "log_path=" + self.sanitizer_log
        self.proc = None
        self.window = None
        self.started_at = None
        self.end_expected = False
        self.boxes_focused = set()
        # The program's own output goes to files: a pipe nobody reads could
        # fill and stall it, and the files can be read after an early end.
        self.stdout_file = os.path.join(self.dir, "stdout.txt")
        self.stderr_file = os.path.join(self.dir, "stderr.txt")

    def start(self):
        # Under load the virtual X server can still be coming up when the
        # program starts; GTK then gives up at once. Such a start is retried.
        for attempt in range(3):
            self.started_at = time.time()
            with open(self.stdout_file, "w") as out, open(self.stderr_file, "w") as err:
                self.proc = subprocess.Popen(self.wrapper + [self.binary], env=self.env, stdout=out, stderr=err)
            try:
                self.window = wait_until("the window", lambda: self._find_window(), limit=20.0)
                break
            except Failure as failure:
                if attempt == 2 or "Unable to initialize GTK" not in str(failure):
                    raise
                time.sleep(1.0)
        self.window_shown_at = time.time()
        _live_sessions.append(self)
        xdotool("windowfocus", "--sync", self.window)
        return self

    def ended_how(self):
        """How the program ended, with what it wrote to stderr, for a
        failure's message."""
        code = self.proc.returncode
        if code is None:
            return "still running"
        if code < 0:
            try:
                how = "killed by signal %s" % signal.Signals(-code).name
            except ValueError:
                how = "killed by signal %d" % -code
        else:
            how = "exit status %d" % code
        try:
            with open(self.stderr_file, encoding="utf-8", errors="replace") as f:
                err = f.read()
        except OSError:
            err = ""
        return how + ("; stderr: " + err.strip() if err.strip() else "; stderr empty")

    def output(self):
        """What the program printed to stdout so far."""
        with open(self.stdout_file, encoding="utf-8", errors="replace") as f:
            return f.read()

    def _find_window(self):
        if self.proc.poll() is not None:
            raise Failure("the program ended early (%s)" % self.ended_how())
        ids = xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid))
        return ids.split()[-1] if ids else None

    def title(self):
        return xdotool("getwindowname", self.window)

    # Keys go through XTest to the focused window: GTK ignores keys sent
    # to a window directly.
    def type(self, text):
        xdotool("type", "--delay", "20", text)

    def key(self, *keys):
        xdotool("key", *keys)

    def focus_box(self, title, new=False):
        """Waits for the program's window named `title` (a dialog) to be on
        screen and gives it the keyboard: no window manager does that under
        the virtual X server. With `new`, a box this session has not given
        the keyboard before: one just answered can stay on screen until the
        program next talks to the X server, and a key sent to it is lost."""
        # A box is made before it is shown, often after its speech is heard;
        # focusing it then fails, and a key sent next goes to the window
        # below. Matched here: xdotool's own name pattern misses accented titles.
        def focused():
            for w in xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid)).split():
                if (not new or w not in self.boxes_focused) and xdotool("getwindowname", w) == title:
                    done = subprocess.run(["xdotool", "windowfocus", "--sync", w], capture_output=True, timeout=10)
                    return w if done.returncode == 0 else None
            return None
        self.boxes_focused.add(wait_until("the box " + title + " on screen", focused, limit=10.0))

    def trace(self):
        return read_json_lines(self.trace_file)

    def spoken(self):
        return read_json_lines(self.speech_file)

    def screen(self):
        screens = [e for e in self.trace() if e.get("source") == "screen"]
        return screens[-1]["text"] if screens else ""

    def requests(self):
        return [e["request"] for e in self.trace() if e.get("source") in ("speech", "sound")]

    def focus_changes(self):
        """The kinds of control that took the keyboard, in order."""
        return [e["request"] for e in self.trace() if e.get("source") == "focus"]

    def wait_focus(self, kind, since=0, limit=15.0):
        """Waits until a control of `kind` ("input_field", "editor", "dialog")
        took the keyboard after the first `since` focus changes: keys typed
        before that would have no taker."""
        wait_until("the focus in the " + kind, lambda: kind in self.focus_changes()[since:], limit)

    def wait_screen(self, expected, limit=15.0):
        try:
            wait_until("the screen " + repr(expected), lambda: self.screen() == expected, limit)
        except Failure:
            raise Failure("screen is %r, expected %r" % (self.screen(), expected))

    def wait_spoken(self, fragment, limit=15.0):
        return wait_until("speech of " + repr(fragment),
                          lambda: next((s for s in self.spoken() if fragment in s["text"]), None), limit)

    def wait_prompt(self):
        # The prompt follows the end of the greeting's speech (the recording
        # voice speaks about 1 ms a character); keys typed before it would
        # still be kept, but the field must have the focus first.
        time.sleep(0.3)

    def wait_exit(self, limit=15.0):
        self.end_expected = True
        try:
            return self.proc.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def close(self):
        if self in _live_sessions:
            _live_sessions.remove(self)
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)
        elif self.proc and not self.end_expected:
            # Recorded whatever the scenario made of it: an early end shows
            # its cause beside the failure it led to.
            print("e2e: the program ended by itself (%s)" % self.ended_how(), file=sys.stderr)
        reports = self.sanitizer_reports()
        shutil.rmtree(self.dir, ignore_errors=True)
        if reports:
            raise Failure("the sanitizers reported:\n" + reports)

    def sanitizer_reports(self):
        """What the sanitizers wrote, one file per process."""
        texts = []
        for name in sorted(os.listdir(self.dir)):
            if name.startswith("sanitizer."):
                with open(os.path.join(self.dir, name), encoding="utf-8", errors="replace") as f:
                    texts.append(f.read())
        return "\n".join(texts)


def after(items, first):
    """The items from the first one equal to `first` on."""
    return items[items.index(first):] if first in items else []


def heard_after(s, start):
    """Requests taken since index `start`, without the speech stops every
    key puts first."""
    return [r for r in s.requests()[start:] if r != "INTERRUPT"]


def press(s, key, expected, limit=10.0):
    """Presses `key` and waits until exactly `expected` was heard after it."""
    start = len(s.requests())
    s.key(key)
    try:
        wait_until(key, lambda: len(heard_after(s, start)) >= len(expected), limit)
    except Failure:
        raise Failure("after %s heard %r, expected %r" % (key, heard_after(s, start), expected))
    # Anything more would come within the announcements' 10 ms delay.
    time.sleep(0.15)
    heard = heard_after(s, start)
    if heard != expected:
        raise Failure("after %s heard %r, expected %r" % (key, heard, expected))


def purge(text):
    """The request a spoken line that cuts off what went before makes."""
    return "SPEAK_PURGE " + text


def step(s, keys, expected, limit=10.0):
    """Presses `keys` and waits until `expected` was heard after them."""
    start = len(s.requests())
    s.key(*keys)
    try:
        wait_until(" ".join(keys), lambda: expected in heard_after(s, start), limit)
    except Failure:
        raise Failure("after %s heard %r, expected %r" % (keys, heard_after(s, start), expected))
    time.sleep(0.2)


def type_echoed(s, text):
    """Types `text` (English echo) and waits until every character's echo
    was heard; returns what was heard after the first key."""
    start = len(s.requests())
    s.type(text)
    last = purge("space" if text[-1] == " " else text[-1])
    wait_until("the echo of " + repr(text),
               lambda: len(heard_after(s, start)) >= len(text) and heard_after(s, start)[-1] == last)
    return heard_after(s, start)


def start_at_prompt(s, greeting):
    """Starts the program and waits for `greeting` on the screen, its speech
    and the input field's prompt."""
    s.start()
    s.wait_screen(greeting)
    s.wait_spoken(greeting.split("\n")[0])
    s.wait_prompt()


def start_in_editor(s, greeting):
    """Starts the program, waits for `greeting` on the screen and its speech,
    then switches to the empty editor (Ctrl+F6) and waits for it to say so."""
    start_at_prompt(s, greeting)
    s.key("ctrl+F6")
    wait_until("the editor", lambda: "SPEAK_PURGE Blank" in s.requests())


def now_ms():
    """Wall time in milliseconds, as the recording voice stamps its calls."""
    return time.time() * 1000.0


def _plain(text):
    out, in_tag = [], False
    for c in text:
        if c == "<":
            in_tag = True
        elif c == ">":
            in_tag = False
        elif not in_tag:
            out.append(c)
    return "".join(out)


def voice_since(s, since_ms):
    """What the voice was given from `since_ms` on, utterances only (stops
    left out): dicts of text (markup removed), t (ms after since_ms) and
    cut_at (when the next call cut it, ms after since_ms; None: heard to
    its end, or still going)."""
    calls = s.spoken()
    out = []
    for i, e in enumerate(calls):
        if e["time_ms"] < since_ms or not _plain(e["text"]).strip():
            continue
        nxt = calls[i + 1] if i + 1 < len(calls) else None
        out.append({"text": _plain(e["text"]), "t": e["time_ms"] - since_ms, "at": e["time_ms"],
                    "cut_at": nxt["time_ms"] - since_ms if nxt and nxt.get("cut") else None})
    return out


def typed_line(s, line):
    s.type(line)
    s.key("Return")


def start_heard(s, greeting):
    """Starts the program and waits until `greeting` is on the screen and
    its speech has reached the voice, whatever the voice's rate."""
    s.start()
    s.wait_screen(greeting, limit=30)
    last = greeting.strip().split("\n")[-1]
    wait_until("the greeting's speech", lambda: any(u["text"].endswith(last) for u in voice_since(s, 0)))


def first_heard(s, since_ms, fragment, within_ms):
    """The first utterance after `since_ms` that holds `fragment`, waited
    for; it must have begun within `within_ms`."""
    found = wait_until("speech of " + repr(fragment),
                       lambda: next((u for u in voice_since(s, since_ms) if fragment in u["text"]), None),
                       limit=within_ms / 1000.0 + 5.0)
    if found["t"] > within_ms:
        raise Failure("%r heard %d ms after the key, expected within %d: %r"
                      % (fragment, found["t"], within_ms, voice_since(s, since_ms)))
    return found


def heard_whole_until(s, since_ms, utterance, until_ms, what):
    """`utterance` (from voice_since) was not cut before `until_ms` (ms
    after since_ms): only the user's next key may cut it. The log is read
    again: the utterance may have been cut since it was first heard."""
    utterance = next((u for u in voice_since(s, since_ms) if u["at"] == utterance["at"]), utterance)
    if utterance["cut_at"] is not None and utterance["cut_at"] < until_ms - 30:
        raise Failure("%s %r was cut at +%d ms: %r" % (what, utterance["text"], utterance["cut_at"],
                                                        voice_since(s, since_ms)))
