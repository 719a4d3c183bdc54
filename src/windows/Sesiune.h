// The session: what the windows of one run share. The application makes it and hands it to
// every window it opens (windows are made with it, see Ferestre::Instanta): the current sheet
// the windows show and fill in, its record in this computer's register with its lock and the
// run's grid, the register access, the open windows, the questions of the yes/no box, where
// the program was started from, and where a sheet is printed. Nothing of it is global: a new
// session (a test's) starts from nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QObject>

#include "core/Fisa.h"
#include "registru/local/AccesRegistru.h"
#include "windows/CheiaRegistrului.h"
#include "windows/Ferestre.h"
#include "windows/IntrebariDaNu.h"
#include "windows/JurnalFisa.h"
#include "windows/MesajeRegistru.h"
#include "windows/RegistruProgram.h"
#include "windows/RegistrulDinSetari.h"

class Imprimanta;

// Where a sheet is printed: the system's default printer unless another source of printers is
// set (tests set a recording printer; an empty function means the default). The source throws
// EroareImprimare when there is no printer.
using SursaImprimanta = std::function<std::shared_ptr<Imprimanta>()>;

class Sesiune {
public:
    Sesiune();
    // Closes the registers (the windows of the session are closed before).
    ~Sesiune();
    Sesiune(const Sesiune&) = delete;
    Sesiune& operator=(const Sesiune&) = delete;

    // The sheet the windows show and fill in: made from the grid at start-up, cleared by a new
    // sheet, replaced by an opened one.
    Fisa& FisaCurenta() { return fisa_; }

    // The program's folder followed by "/": where resa.dat is read from.
    const std::string& CaleAplicatie() const { return caleAplicatie_; }
    void SeteazaCaleAplicatie(std::string cale) { caleAplicatie_ = std::move(cale); }

    // True from start-up until the splash's timer first fires. A splash brought back later
    // (hidden, for its pictures) must not repeat the start-up.
    bool PornireInAsteptare() const { return pornireInAsteptare_; }
    void SeteazaPornireInAsteptare(bool da) { pornireInAsteptare_ = da; }

    RegistruProgram& Registrul() { return registru_; }
    JurnalFisa& Jurnalul() { return jurnal_; }
    MesajeRegistru& Mesajele() { return mesaje_; }
    Ferestre::Lista& Ferestrele() { return ferestre_; }
    IntrebariDaNu& Intrebarile() { return intrebari_; }

    const SursaImprimanta& Imprimantele() const { return imprimante_; }
    void SeteazaSursaImprimanta(SursaImprimanta sursa) { imprimante_ = std::move(sursa); }

    // The object a delayed step of the session is tied to: gone with the session, so a step
    // still queued when the session ends is dropped.
    QObject& Contextul() { return context_; }

    // Where this computer's register's key is kept (the desktop's keyring unless a test sets a
    // fake), and who answers the register's opening (the password window, the yes/no box).
    AccesRegistru::SursaChei& Cheile() { return *chei_; }
    void SeteazaSursaChei(std::unique_ptr<AccesRegistru::SursaChei> chei) { chei_ = std::move(chei); }
    AccesRegistru::Interlocutor& Interlocutorul() { return interlocutor_; }

private:
    QObject context_;
    std::string caleAplicatie_;
    bool pornireInAsteptare_ = false;
    Fisa fisa_;
    Ferestre::Lista ferestre_;
    IntrebariDaNu intrebari_;
    SursaImprimanta imprimante_;
    std::unique_ptr<AccesRegistru::SursaChei> chei_;
    CheiaRegistrului interlocutor_;
    RegistrulDinSetari deschis_;
    MesajeRegistru mesaje_;
    // Made before the register access and closed after it; each holds the other for the send
    // after a save and for the rows a reading shows.
    JurnalFisa jurnal_;
    RegistruProgram registru_;
};
