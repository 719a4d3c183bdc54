/*
 * Porneste builds a shared Cerere, and CereParola shows the password window. Its callback runs
 * DeschideCheia on a pool thread, and the answer comes back through then() to the session's
 * context. There DupaCheie either signs through Semneaza or reports the error and waits for
 * another passphrase. Each callback captures the Cerere's shared_ptr, so it lives until the last
 * callback ends, and each path that ends the flow calls gata.
 */
#include "windows/FinalizareEvaluare.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include <QApplication>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include "registru/RandJurnal.h"
#include "registru/local/Registru.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Sesiune.h"
#include "windows/frmParola.h"
#include "windows/frmRegistru.h"

namespace FinalizareEvaluare {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// What the thread hands back: the opened key, or why there is none; the public key when the
// key was made just now.
struct CheieGata {
    std::shared_ptr<const CheieDeblocata> Cheie;
    std::string Mesaj;
    std::string PublicaNoua;
};

// When creating, the key is made and then opened with the same passphrase. A failed creation
// returns before any opening. A failed opening after a successful creation still carries the new
// public key, which DupaCheie uses to switch to opening mode.
CheieGata DeschideCheia(const std::string& cale, const std::string& parola, bool creeaza,
                        CheieEvaluator::Limite limite) {
    CheieGata gata;
    if (creeaza) {
        const Rezultat<std::string> publica = CheieEvaluator::Creeaza(cale, parola, limite);
        if (!publica) return {nullptr, publica.Mesaj(), {}};
        gata.PublicaNoua = *publica;
    }
    Rezultat<std::shared_ptr<const CheieDeblocata>> cheie = CheieEvaluator::Deblocheaza(cale, parola);
    if (!cheie) return {nullptr, cheie.Mesaj(), gata.PublicaNoua};
    gata.Cheie = std::move(*cheie);
    return gata;
}

// One signing in progress: where, what, and how it ends.
struct Cerere {
    Sesiune& s;
    std::string id;
    bool completeaza;
    Gata gata;
    CheieEvaluator::Limite limite;
    std::string cale;  // the key file
};

void CereParola(const std::shared_ptr<Cerere>& c);

QString TextSemnata(const CheieGata& cheie) {
    // The signature's meaning is read as Latin-1 text.
    QString text = QStringLiteral("Evaluarea a fost finalizata si semnata: \"") +
                   QString::fromLatin1(RandJurnal::SemnificatieSemnatura) + QStringLiteral("\".");
    // The fingerprint appears only when the key was made during this flow.
    if (!cheie.PublicaNoua.empty())
        text += QStringLiteral("\nCheia de semnare a fost creata. Amprenta ei, de dat administratorului: ") +
                Text(SemnaturaJurnal::AmprentaGrupata(SemnaturaJurnal::AmprentaCheii(cheie.PublicaNoua)));
    return text;
}

// On the windows' thread, the key open: the version is signed in one transaction.
void Semneaza(const std::shared_ptr<Cerere>& c, const CheieGata& cheie) {
    // The password window is closed before signing, so it is gone whether the signing succeeds or
    // fails.
    Ferestre::Inchide(c->s, frmParola::IdFereastra);
    Registru* registru = c->s.Registrul().Registrul();
    // Without a register, the flow ends unsigned and shows no message.
    if (!registru) return c->gata(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With completeaza, the version is first marked complete; if that fails, Finalizeaza is
    // skipped. Both run synchronously under the wait cursor.
    bool semnata = !c->completeaza || registru->MarcheazaCompleta(c->id);
    semnata = semnata && registru->Finalizeaza(c->id, *cheie.Cheie);
    QApplication::restoreOverrideCursor();
    // The register window, open or not, shows the new mark.
    if (frmRegistru* fereastra = Ferestre::DacaExista<frmRegistru>(c->s); fereastra && semnata) fereastra->Reincarca();
    // The same title is used for both outcomes: the success text, or the register's last error.
    FunctiiGenerale::AfiseazaMesaj(c->s, QStringLiteral("Finalizare"),
                                   semnata ? TextSemnata(cheie) : Text(registru->UltimaEroare()));
    c->gata(semnata);
}

// The key's answer: signed with it, or the password window says why not and waits again. A key
// made but not opened (it cannot happen short of a fault) is asked for from now on.
void DupaCheie(const std::shared_ptr<Cerere>& c, const CheieGata& cheie) {
    if (cheie.Cheie) return Semneaza(c, cheie);
    // The password window was closed while the key was opening, so the flow ends unsigned.
    frmParola* parola = Ferestre::DacaExista<frmParola>(c->s);
    if (!parola) return c->gata(false);
    parola->Liber();
    // CereParola runs again and now finds the key file, so it asks in opening mode; ParolaGresita
    // follows on that same window.
    if (!cheie.PublicaNoua.empty()) CereParola(c);
    Ferestre::Instanta<frmParola>(c->s).ParolaGresita(Text(cheie.Mesaj));
}

void CereParola(const std::shared_ptr<Cerere>& c) {
    // This is checked on every request, so a key made in an earlier try is opened, not made again.
    const bool creeaza = !CheieEvaluator::Exista(c->cale);
    const QString motiv = creeaza ? QStringLiteral("Prima semnatura: alegeti parola cheii dumneavoastra de semnare.")
                                  : QStringLiteral("Finalizati si semnati evaluarea cu cheia dumneavoastra.");
    Ferestre::Instanta<frmParola>(c->s).CereCheia(
        creeaza ? frmParola::Mod::Creare : frmParola::Mod::Deschidere, motiv, [c, creeaza](std::optional<QString> p) {
            // No passphrase means the user gave up.
            if (!p) return c->gata(false);
            Ferestre::Instanta<frmParola>(c->s).Ocupat(creeaza ? QStringLiteral("Se creeaza cheia...")
                                                               : QStringLiteral("Se deschide cheia..."));
            const std::string parola = p->toStdString();
            // The pool lambda captures copies of the path, passphrase and limits, never c, so that
            // thread touches no Cerere field. The continuation runs in the thread of the session's
            // context object.
            QtConcurrent::run([cale = c->cale, parola, creeaza, limite = c->limite] {
                return DeschideCheia(cale, parola, creeaza, limite);
            }).then(&c->s.Contextul(), [c](const CheieGata& cheie) { DupaCheie(c, cheie); });
        });
}

}  // namespace

void Porneste(Sesiune& s, const std::string& id, bool completeaza, Gata gata, CheieEvaluator::Limite limite) {
    Registru* registru = s.Registrul().Registrul();
    // Without a register, the password window never opens; the message is shown and gata(false)
    // ends the flow.
    if (!registru) {
        FunctiiGenerale::AfiseazaMesaj(s, QStringLiteral("Finalizare"),
                                       QStringLiteral("Registrul evaluarilor nu este folosit: nu se poate semna."));
        return gata(false);
    }
    // The key file's path is derived once from the register's path and stays fixed for the whole
    // flow.
    CereParola(std::make_shared<Cerere>(
        Cerere{s, id, completeaza, std::move(gata), limite, CheieEvaluator::Cale(registru->Cale())}));
}

void Porneste(Sesiune& s, const std::string& id, bool completeaza, Gata gata) {
    Porneste(s, id, completeaza, std::move(gata), CheieEvaluator::Moderate());
}

bool Semnata(Sesiune& s, const std::string& id) {
    Registru* registru = s.Registrul().Registrul();
    std::optional<RandJurnal> semnatura;
    // No register, an empty id or a failed lookup all count as unsigned.
    return registru && !id.empty() && registru->SemnaturaVersiunii(id, 0, semnatura) && semnatura.has_value();
}

bool SePoateFinaliza(Sesiune& s, const std::string& id) {
    Registru* registru = s.Registrul().Registrul();
    // A signed assessment is refused before its versions are read.
    if (!registru || id.empty() || Semnata(s, id)) return false;
    const auto versiuni = registru->Versiuni(id);
    if (!versiuni || versiuni->empty()) return false;
    // The current version is the one with the highest number, whatever the list order; among equal
    // numbers, max_element keeps the first.
    const auto curenta = std::max_element(versiuni->begin(), versiuni->end(),
                                          [](const auto& a, const auto& b) { return a.Versiune < b.Versiune; });
    return curenta->Stare == StareEvaluare::Completa;
}

}  // namespace FinalizareEvaluare
