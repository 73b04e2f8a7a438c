"""System errors and the start's notices in the interface language (Czech):
SAVE onto a folder's name says why in Czech; a start whose espeak-ng has no
voice data says so in Czech on a line of its own before the greeting; a
start without a Czech voice, and one without a sound device, each say so
once, on the screen and by voice."""
import glob
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402

GREETING = "Překladač Tolvan Basicu\nPřipraven\n"
ESPEAK_DATA = next((p for p in sorted(glob.glob("/usr/lib/*/espeak-ng-data")) + ["/usr/share/espeak-ng-data"]
                    if os.path.isdir(os.path.join(p, "lang"))), "")
NO_VOICE = "Pro jazyk rozhraní není nainstalován žádný hlas: texty čte hlas jiného jazyka.\n"
NO_DEVICE = "Nepodařilo se otevřít žádné zvukové zařízení: zvuky ani řeč nejsou slyšet.\n"
ENGLISH = ("Is a directory", "espeak-ng could not", "Operation not permitted", "No such file")


def english_in(text):
    return [e for e in ENGLISH if e in text]


def save_onto_a_folder(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    os.mkdir(os.path.join(folder, "hra.bas"))
    s = Session(binary, settings={"language": "cs", "programs_folder": folder})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("10 PRINT 1")
        s.key("Return")
        s.wait_screen(GREETING + "10 PRINT 1\nPřipraven\n")
        s.type('SAVE "hra"')
        s.key("Return")
        # The output area breaks long lines at its width.
        wanted = "CHYBA: Soubor nelze uložit: %s: Jde o složkuPřipraven" % os.path.join(folder, "hra.bas")
        try:
            wait_until("the Czech reason", lambda: wanted in s.screen().replace("\n", ""))
        except Failure:
            raise Failure("screen is %r" % s.screen())
        if english_in(s.screen()):
            raise Failure("English on the screen: %r" % s.screen())
        said = wanted[len("CHYBA: "):-len("Připraven")]
        wait_until("the reason by voice", lambda: any(said in r for r in s.requests()))
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


def start_without_espeak_data(binary):
    empty = tempfile.mkdtemp(prefix="tolvan-e2e-espeak-")
    s = Session(binary, settings={"language": "cs"},
                extra_env={"TOLVAN_SPEECH": "espeak", "ESPEAK_DATA_PATH": empty})
    try:
        s.start()
        error = ("CHYBA: Řečový výstup se nepodařilo spustit: "
                 "Řečový modul espeak-ng nenašel použitelná hlasová data.\n")
        # Its own line, whatever the output area's width breaks inside it.
        try:
            wait_until("the error, then the greeting",
                       lambda: s.screen().endswith("data.\n" + GREETING) and
                       s.screen().replace("\n", "") == (error + GREETING).replace("\n", ""))
        except Failure:
            raise Failure("screen is %r" % s.screen())
    finally:
        s.close()
        shutil.rmtree(empty, ignore_errors=True)


def espeak_data_without(languages_kept):
    """A copy of espeak-ng's data (links) whose voices are only those of the
    language families named."""
    root = tempfile.mkdtemp(prefix="tolvan-e2e-espeak-")
    data = os.path.join(root, "espeak-ng-data")
    os.mkdir(data)
    for entry in os.listdir(ESPEAK_DATA):
        if entry not in ("lang", "voices"):
            os.symlink(os.path.join(ESPEAK_DATA, entry), os.path.join(data, entry))
    os.mkdir(os.path.join(data, "lang"))
    for family in languages_kept:
        os.symlink(os.path.join(ESPEAK_DATA, "lang", family), os.path.join(data, "lang", family))
    return root


def start_without_a_czech_voice(binary):
    if not os.path.isdir(os.path.join(ESPEAK_DATA, "lang", "gmw")):
        raise Failure("espeak-ng's data were not found")
    root = espeak_data_without(["gmw"])  # English, German, Dutch...
    s = Session(binary, settings={"language": "cs"},
                extra_env={"TOLVAN_SPEECH": "espeak", "ESPEAK_DATA_PATH": root})
    try:
        s.start()
        try:
            s.wait_screen(NO_VOICE + GREETING)
        except Failure:
            raise Failure("screen is %r" % s.screen())
        said = [r for r in s.requests() if NO_VOICE.strip() in r]
        if len(said) != 1 or not said[0].startswith("SPEAK_BLOCKING"):
            raise Failure("the notice was said %r" % said)
    finally:
        s.close()
        shutil.rmtree(root, ignore_errors=True)


def start_without_a_sound_device(binary):
    s = Session(binary, settings={"language": "cs"}, extra_env={"SDL_AUDIODRIVER": "no-such-device"})
    try:
        s.start()
        try:
            s.wait_screen(NO_DEVICE + GREETING)
        except Failure:
            raise Failure("screen is %r" % s.screen())
        s.wait_spoken(NO_DEVICE.strip())
        s.wait_spoken("Připraven")
        heard = [c["text"] for c in s.spoken() if NO_DEVICE.strip() in c["text"]]
        if len(heard) != 1:
            raise Failure("the notice was heard %d times" % len(heard))
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (save_onto_a_folder, start_without_espeak_data, start_without_a_czech_voice,
                     start_without_a_sound_device):
        scenario(binary)
        print("passed:", scenario.__name__)
