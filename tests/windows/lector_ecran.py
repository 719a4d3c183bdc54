"""Reads the program's windows over AT-SPI, as a screen reader does: the person data window
and the main window, each operable control's role and name. Also fills a box and presses
buttons through AT-SPI's own interfaces (no keyboard, no mouse), as a screen reader user's
commands do. Always kills the program it started.

    python3 lector_ecran.py <talvenor>   (inside an X display and a D-Bus session)
"""
import os
import subprocess
import sys
import time

import pyatspi

LIMITA = 60.0  # seconds to wait for anything to appear

OPERABILE = {"push button", "text", "radio button", "combo box", "check box", "spin button"}

verificari = {"trecute": 0, "picate": 0}


def verifica(conditie, descriere):
    if conditie:
        verificari["trecute"] += 1
        print("ok:", descriere)
    else:
        verificari["picate"] += 1
        print("PICAT:", descriere)
    return conditie


def noduri(acc, adancime=0):
    if acc is None or adancime > 12:
        return
    yield acc
    try:
        copii = list(acc)
    except Exception:
        return
    for copil in copii:
        yield from noduri(copil, adancime + 1)


def vizibil(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def asteapta(functie, descriere):
    termen = time.monotonic() + LIMITA
    while time.monotonic() < termen:
        try:
            rezultat = functie()
        except Exception:
            rezultat = None
        if rezultat:
            return rezultat
        time.sleep(0.3)
    raise TimeoutError("nu a aparut: " + descriere)


def aplicatia():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "talvenor":
            return app
    return None


def fereastra(rol, nume):
    def cauta():
        app = aplicatia()
        if app is None:
            return None
        for f in app:
            if f is not None and f.getRoleName() == rol and f.name == nume and vizibil(f):
                return f
        return None

    try:
        return asteapta(cauta, rol + " '" + nume + "'")
    except TimeoutError as e:
        raise TimeoutError(f"{e}; ferestrele vazute: {ferestre_vazute()}") from None


def ferestre_vazute():
    try:
        aplicatii = [a for a in pyatspi.Registry.getDesktop(0) if a is not None]
        return [(a.name, [(f.getRoleName(), f.name, vizibil(f)) for f in a]) for a in aplicatii]
    except Exception as e:
        return repr(e)


def controale(f):
    return [(n.getRoleName(), n.name) for n in noduri(f) if n is not f and vizibil(n)]


def control(f, rol, nume):
    for n in noduri(f):
        if n.getRoleName() == rol and n.name == nume and vizibil(n):
            return n
    raise LookupError(rol + " '" + nume + "' lipseste")


def apasa(buton):
    actiuni = buton.queryAction()
    for i in range(actiuni.nActions):
        if actiuni.getName(i).lower() == "press":
            actiuni.doAction(i)
            return
    raise LookupError("butonul '" + buton.name + "' nu are actiunea press")


def verifica_fereastra(f, asteptate):
    citite = controale(f)
    print("  " + f.name + ":", citite)
    for rol, nume in asteptate:
        verifica((rol, nume) in citite, f"{f.name}: {rol} '{nume}'")
    fara_nume = [(r, n) for r, n in citite if r in OPERABILE and not n.strip()]
    verifica(not fara_nume, f"{f.name}: niciun control fara nume {fara_nume}")
    return citite


def citeste_programul():
    date = fereastra("frame", "Datele persoanei")
    verifica_fereastra(date, [
        ("text", "Nume"), ("text", "Prenume"), ("text", "Varsta, ani"), ("text", "Adresa"),
        ("text", "Tip si grad de handicap"),
        ("text", "Numele si prenumele persoanei care completeaza grila"),
        ("text", "Functia si locul de munca"), ("text", "Data"),
        ("push button", "OK"), ("push button", "Inchide"),
    ])
    control(date, "text", "Nume").queryEditableText().setTextContents("Popescu")
    apasa(control(date, "push button", "OK"))

    # The other fields are empty: the yes/no box is an alert named by its caption.
    alerta = fereastra("alert", "ATENTIE")
    verifica(alerta.description.startswith("Lasati necompletate casutele?"),
             "alerta spune mesajul: " + alerta.description)
    verifica_fereastra(alerta, [("push button", "Da"), ("push button", "Nu")])
    apasa(control(alerta, "push button", "Da"))

    principala = fereastra("frame", "Talvenor")
    citite = verifica_fereastra(principala, [
        ("push button", "Salveaza fisa"), ("push button", "Tipareste"),
        ("push button", "Fisa noua"), ("push button", "Evaluari"), ("push button", "Inchide"),
        ("push button", "A. Autonomie personala, necompletata"),
    ])
    sectiuni = [n for r, n in citite if r == "push button" and n.endswith(", necompletata")]
    verifica(len(sectiuni) >= 2, f"un buton pentru fiecare sectiune: {len(sectiuni)}")
    verifica(("label", "Popescu") in citite, "numele persoanei se citeste in fereastra principala")


def main():
    program = sys.argv[1]
    mediu = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    # The accessibility bus and its registry are started (on demand) before the program,
    # which registers itself with them as it starts: a program started first goes unseen.
    asteapta(lambda: pyatspi.Registry.getDesktop(0) is not None, "registrul AT-SPI")
    proces = subprocess.Popen([program], env=mediu)
    try:
        citeste_programul()
    except (TimeoutError, LookupError) as e:
        verifica(False, str(e))
    finally:
        proces.kill()
        proces.wait(timeout=10)
    print(f"{verificari['trecute']} passed, {verificari['picate']} failed")
    return 0 if verificari["picate"] == 0 and verificari["trecute"] > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
