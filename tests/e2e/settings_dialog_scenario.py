"""The settings dialog by keys alone: Ctrl+P, the Voice page's rate two
steps up, the Storage page's folder chosen in the folder picker (Backspace
up a level, Enter into a folder, then a typed path), OK; after a restart
the new rate is the voice's and SAVE writes into the chosen folder."""
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, purge, step, wait_until  # noqa: E402

SETTINGS = {"language": "en", "user_id": "u-e2e", "last_run_version": "2.0", "voice_name": "record:en"}


def settings_file(s):
    return os.path.join(s.config, "Fendor", "TolvanBasicInterpreter", "settings.json")


def change_rate_and_folder(binary):
    outside = tempfile.mkdtemp(prefix="tolvan-e2e-folder-")
    target = os.path.join(outside, "mine", "target")
    os.makedirs(target)
    try:
        s = Session(binary, settings=SETTINGS)
        os.makedirs(os.path.join(s.home, "Documents", "Alpha"))
        try:
            s.start()
            s.wait_spoken("Tolvan Basic Interpreter")
            s.wait_prompt()
            start = len(s.requests())
            s.key("ctrl+p")
            s.focus_box("Settings")
            wait_until("the category list", lambda: purge("Categories: General") in heard_after(s, start))
            heard = heard_after(s, start)
            if heard[:2] != ["SPEAK_BLOCKING@56 Settings", purge("Categories: General")]:
                raise Failure("the dialog opened with %r" % heard)
            step(s, ["Down"], purge("Voice"))
            step(s, ["Return"], purge("Enable TTS: checked"))
            step(s, ["Tab"], purge("Voice: Recorded English"))
            step(s, ["Tab"], purge("Voice pitch: 50"))
            step(s, ["Tab"], purge("Voice rate: 50"))
            step(s, ["Right"], purge("55"))
            step(s, ["Right"], purge("60"))
            # Back to the categories and on to Storage.
            for _ in range(4):
                s.key("shift+Tab")
                time.sleep(0.1)
            wait_until("the list again", lambda: purge("Categories: Voice") in heard_after(s, start))
            step(s, ["Down"], purge("Sounds"))
            step(s, ["Down"], purge("Storage"))
            documents = os.path.join(s.home, "Documents")
            # No XDG documents folder here: the programs folder is in home.
            step(s, ["Return"], purge("Folder with saved programs: " + os.path.join(s.home, "Tolvan Basic")))
            step(s, ["Tab"], purge("Select folder..."))
            mark = len(s.requests())
            s.key("Return")
            s.focus_box("Select programs folder")
            wait_until("the picker's title", lambda: "SPEAK_BLOCKING@56 Select programs folder" in heard_after(s, mark))
            time.sleep(0.3)
            step(s, ["BackSpace"], purge("Documents"))    # home: Documents, Tolvan Basic
            step(s, ["Return"], purge("Alpha"))           # into Documents
            step(s, ["shift+Tab"], purge("Current path: " + documents))
            s.key("shift+BackSpace")
            time.sleep(0.2)
            s.type(target)
            time.sleep(0.2)
            step(s, ["Return"], purge("Empty folder"))
            step(s, ["Tab"], purge("Select this folder"))
            step(s, ["space"], purge("Folder with saved programs: " + target))
            step(s, ["Tab"], purge("Select folder..."))
            step(s, ["Tab"], purge("OK"))
            mark = len(s.requests())
            s.key("space")
            wait_until("the confirmation", lambda: "SPEAK_BLOCKING@56 Settings saved." in heard_after(s, mark))
            wait_until("the mode", lambda: purge("Interactive mode") in heard_after(s, mark))
            with open(settings_file(s), encoding="utf-8") as f:
                stored = json.load(f)
        finally:
            s.close()
        if stored.get("voice_rate") != 12 or stored.get("programs_folder") != target:
            raise Failure("settings.json holds %r" % stored)

        # The restart: the stored settings are in force.
        again = Session(binary, settings=stored)
        try:
            again.start()
            greeting = again.wait_spoken("Tolvan Basic Interpreter")
            if greeting.get("rate") != 2:
                raise Failure("the greeting was spoken at rate %r" % greeting.get("rate"))
            again.wait_prompt()
            again.type('10 PRINT 1')
            again.key("Return")
            time.sleep(0.2)
            again.type('SAVE "kept"')
            again.key("Return")
            wait_until("the saved program", lambda: [n for n in os.listdir(target) if n.startswith("kept")])
        finally:
            again.close()
    finally:
        shutil.rmtree(outside, ignore_errors=True)


if __name__ == "__main__":
    change_rate_and_folder(sys.argv[1])
    print("passed: change_rate_and_folder")
