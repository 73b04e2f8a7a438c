"""Letters the .bas file cannot hold, by ear, in a Spanish interface:
`10 REM pequeños`, then SAVE "ene" typed: the question names line 10 and ñ
before anything is written, and Enter (No) writes nothing. Ctrl+S with the
name "ene" asks the same before writing; S (Sí) writes the file with "?"."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Traductor Tolvan Basic\nListo\n"
QUESTION = ("SPEAK_PURGE Se perderían letras: El archivo .bas no puede guardar estas letras; se guardarían como "
            "signos de interrogación: línea 10: ñ. Un archivo .txt conserva todas las letras. "
            "¿Guardar como .bas de todos modos? Pulse Intro para No o S para Sí")
SAVED = "SPEAK_BLOCKING@56 Programa guardado en 'ene.bas'."


def asked_before_writing(s, path, since, what):
    """Waits for the question after request `since`; the file must not be
    there yet."""
    try:
        wait_until(what, lambda: QUESTION in s.requests()[since:])
    except Failure:
        raise Failure("%s: heard %r" % (what, s.requests()[since:]))
    if os.path.exists(path):
        raise Failure("%s: the file was written before the question" % what)


def ask_then_save(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    s = Session(binary, settings={"language": "es", "programs_folder": folder})
    path = os.path.join(folder, "ene.bas")
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        # Lower case: xdotool types a capital Ñ as ñ under the virtual server's keymap.
        s.type("10 REM pequeños")
        s.key("Return")
        s.wait_screen(GREETING + "10 REM pequeños\nListo\n")

        # Typed: asked on the interpreter's behalf; Enter is No.
        start = len(s.requests())
        s.type('SAVE "ene"')
        s.key("Return")
        asked_before_writing(s, path, start, "the typed SAVE's question")
        s.focus_box("Se perderían letras")
        s.key("Return")
        s.wait_screen(GREETING + "10 REM pequeños\nListo\nSAVE \"ene\"\nCancelado\nListo\n")
        if os.path.exists(path):
            raise Failure("No wrote %s" % path)

        # Ctrl+S: the name, then the question; S is Sí.
        start = len(s.requests())
        s.key("ctrl+s")
        wait_until("the save dialog", lambda: "SPEAK_PURGE Guardar programa. Escriba el nombre del archivo y pulse Intro."
                   in s.requests()[start:])
        s.type("ene")
        s.key("Return")
        asked_before_writing(s, path, start, "the question of Ctrl+S")
        s.focus_box("Se perderían letras", new=True)
        s.key("s")
        wait_until("the saved announcement", lambda: SAVED in s.requests()[start:])
        heard = [r for r in s.requests()[start:] if r.startswith("SPEAK")]
        if heard.index(QUESTION) > heard.index(SAVED):
            raise Failure("saved before the question: %r" % heard)
        wait_until("the mode after it", lambda: "SPEAK_PURGE Modo interactivo" in after(s.requests(), SAVED))
        with open(path, "rb") as f:
            data = f.read()
        if b"peque?os" not in data:
            raise Failure("ene.bas holds %r" % data)
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (ask_then_save,):
        scenario(binary)
        print("passed:", scenario.__name__)
