/*
 * Queues work for the team register on the LucratorEchipa thread. Each call goes through Posteaza,
 * which makes the opening's Legatura and its sesiune_ object on first use, runs the task there on
 * that Legatura and sends the answer back through the guard or sesiune_. Deschide opens the
 * connection at most once per Legatura and records success in deschisa_. Cere hands the register,
 * possibly null, to a task, and Verifica builds a text report. Inchide lets go of the Legatura, so
 * the next call starts a new one.
 */
#include "windows/CitireEchipa.h"

#include <utility>

#include <QPointer>

#include "registru/echipa/AnulareEchipa.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/VerificareEchipa.h"
#include "registru/local/Registru.h"
#include "windows/GardaCereri.h"
#include "windows/IndicatorAsteptare.h"
#include "windows/LucratorEchipa.h"

// The connection of one opening, made, used and closed on the thread only.
struct CitireEchipa::Legatura {
    std::unique_ptr<RegistruEchipa> registru;
    std::shared_ptr<AnulareEchipa> anulare = std::make_shared<AnulareEchipa>();
};

CitireEchipa::CitireEchipa(LucratorEchipa& fir, std::string conexiune) : fir_(fir), conexiune_(std::move(conexiune)) {}

CitireEchipa::~CitireEchipa() { Inchide(); }

void CitireEchipa::Deschide(GardaCereri* garda, std::function<void(const std::string&)> gata) {
    auto mesaj = std::make_shared<std::string>();
    Posteaza(
        garda,
        [mesaj, conexiune = conexiune_](Legatura& legatura) {
            // A repeated Deschide on the same opening does nothing, so its message stays empty and
            // the answer counts as open.
            if (legatura.registru) return;
            RegistruEchipa::Deschidere d = RegistruEchipa::Deschide(conexiune, RegistruEchipa::Scop::Citire);
            legatura.registru = std::move(d.Registrul);
            if (legatura.registru)
                legatura.anulare->Foloseste(legatura.registru->Anulator());
            else
                *mesaj = d.Mesaj;
        },
        [this, mesaj, gata = std::move(gata)] {
            // An empty message means open. A failed open carries d.Mesaj and leaves deschisa_
            // false.
            deschisa_ = mesaj->empty();
            gata(*mesaj);
        });
}

void CitireEchipa::Cere(GardaCereri* garda, std::function<void(CititorRegistru*)> lucru, std::function<void()> gata) {
    Posteaza(
        garda, [lucru = std::move(lucru)](Legatura& legatura) { lucru(legatura.registru.get()); }, std::move(gata));
}

void CitireEchipa::Verifica(GardaCereri* garda, std::function<void(const std::string&, bool)> gata) {
    auto rezultat = std::make_shared<VerificareEchipa::Rezultat>();
    Posteaza(
        garda, [rezultat, conexiune = conexiune_](Legatura&) { *rezultat = VerificareEchipa::Verifica(conexiune); },
        [rezultat, gata = std::move(gata)] {
            // With two steps, the second failed, the report is the failure heading, then a "[da] "
            // line and a "[NU] " line, each with the step's title and message.
            std::string raport = rezultat->Reusita ? "Legatura cu registrul echipei este in regula:"
                                                   : "Legatura cu registrul echipei nu merge:";
            for (const VerificareEchipa::Pas& pas : rezultat->Pasi)
                raport += "\n" + std::string(pas.Reusit ? "[da] " : "[NU] ") + pas.Titlu + ": " + pas.Mesaj;
            gata(raport, rezultat->Reusita);
        });
}

// The answer's context: the window's guard when a window waits, else this opening.
void CitireEchipa::Posteaza(GardaCereri* garda, std::function<void(Legatura&)> lucru, std::function<void()> gata) {
    if (!legatura_) {
        legatura_ = std::make_shared<Legatura>();
        sesiune_ = std::make_unique<QObject>();
    }
    // A window's request adds one to its wait count, and the answer's Termina takes it back.
    if (garda) garda->Asteptarea().Incepe();
    QObject* context = garda ? static_cast<QObject*>(garda) : sesiune_.get();
    fir_.Posteaza(
        context, [legatura = legatura_, lucru = std::move(lucru)] { lucru(*legatura); },
        [sesiune = QPointer<QObject>(sesiune_.get()), g = QPointer<GardaCereri>(garda), gata = std::move(gata)] {
            // The answer runs only while the opening that posted it lives: Inchide resets
            // sesiune_, and the QPointer then reads null.
            if (!sesiune) return;
            if (g) g->Asteptarea().Termina();
            gata();
        },
        legatura_->anulare);
}

void CitireEchipa::Inchide() {
    deschisa_ = false;
    if (!legatura_) return;
    // sesiune_ goes first, so the answers still queued for this opening are dropped. Then the
    // waiting requests are abandoned, and the Legatura, moved out of legatura_, is released on the
    // thread after the running request ends.
    sesiune_.reset();
    fir_.Abandoneaza();
    fir_.PosteazaEliberarea([legatura = std::move(legatura_)] {
        // The canceller is cleared before the register it points into is freed.
        legatura->anulare->Foloseste({});
        legatura->registru.reset();
    });
}
