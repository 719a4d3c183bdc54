#include "grila/DeschidereLocala.h"

#include <unistd.h>

#include <QCoreApplication>

#include <iostream>
#include <utility>

#include "grila/Comenzi.h"
#include "registru/local/RecuperareCheie.h"

namespace DeschidereLocala {

namespace {

constexpr int Incercari = 3;

// The keyring's calls wait on Qt's event loop: grila has no application of its own until a
// register of this computer is opened (a command that draws makes its graphic one first). It
// lives to the end of the process.
void PregatesteBucla() {
    // Kept for the rest of the process on purpose: the register and the keyring use it until exit.
    if (!QCoreApplication::instance()) static_cast<void>(grila::AplicatieBreloc().release());
}

QString Text(const CitireParola::Citire& citire) { return QString::fromStdString(citire.parola); }

class LaTerminal : public AccesRegistru::Interlocutor {
public:
    explicit LaTerminal(const CitireParola::Citire* dinDescriptor) : dinDescriptor_(dinDescriptor) {}

    void CereParola(Parola fel, const QString& motiv, Incercare incearca) override {
        if (dinDescriptor_) return DinDescriptor(fel, incearca);
        std::cerr << "grila registru: " << motiv.toStdString() << "\n";
        for (int i = 0; i < Incercari; ++i) {
            std::optional<QString> parola = fel == Parola::Noua ? ParolaNoua() : ParolaExistenta();
            if (!parola) break;
            if (incearca(std::move(parola))) return;
            std::cerr << "grila registru: parola nu este cea a registrului.\n";
        }
        incearca(std::nullopt);
    }

    // Never asked: grila seals only when told to.
    void IntreabaSigilarea(const QString&, Raspuns raspuns) override { raspuns(false); }

private:
    void DinDescriptor(Parola fel, const Incercare& incearca) {
        if (fel == Parola::Noua && !Acceptata(*dinDescriptor_)) return void(incearca(std::nullopt));
        if (incearca(Text(*dinDescriptor_))) return;
        std::cerr << "grila registru: parola data cu --parola-fd nu este cea a registrului.\n";
        incearca(std::nullopt);
    }

    static bool Acceptata(const CitireParola::Citire& citire) {
        if (Text(citire).toUcs4().size() >= AccesRegistru::LungimeMinimaParola) return true;
        std::cerr << "grila registru: parola noua trebuie sa aiba cel putin " << AccesRegistru::LungimeMinimaParola
                  << " caractere.\n";
        return false;
    }

    static std::optional<QString> Citeste(const char* intrebare) {
        CitireParola::Citire citire = CitireParola::Citeste(-1, STDIN_FILENO, intrebare);
        if (citire.citita) return Text(citire);
        std::cerr << "grila registru: " << citire.mesaj << "\n";
        return std::nullopt;
    }

    static std::optional<QString> ParolaExistenta() { return Citeste("Parola registrului: "); }

    static std::optional<QString> ParolaNoua() {
        for (int i = 0; i < Incercari; ++i) {
            CitireParola::Citire prima = CitireParola::Citeste(-1, STDIN_FILENO, "Parola noua a registrului: ");
            if (!prima.citita) {
                std::cerr << "grila registru: " << prima.mesaj << "\n";
                return std::nullopt;
            }
            if (!Acceptata(prima)) continue;
            CitireParola::Citire a2 = CitireParola::Citeste(-1, STDIN_FILENO, "Repetati parola: ");
            if (a2.citita && a2.parola == prima.parola) return Text(prima);
            std::cerr << "grila registru: cele doua parole nu sunt la fel.\n";
        }
        return std::nullopt;
    }

    const CitireParola::Citire* dinDescriptor_;
};

}  // namespace

AccesRegistru::Deschis Deschide(const std::string& cale, AccesRegistru::Necifrat laNecifrat,
                                const CitireParola::Citire* parola, CititorRegistru::Optiuni optiuni) {
    PregatesteBucla();
    AccesRegistru::Breloc breloc;
    LaTerminal terminal(parola);
    AccesRegistru::Deschis deschis;
    // A new key is sealed to the office's public key when the settings name one.
    const auto recuperare = [](const std::string& c, const BrelocRegistru::CheieRegistru& cheie) {
        const Rezultat<std::string> scris = RecuperareCheie::ScrieDacaEsteCerut(c, cheie);
        if (!scris) std::cerr << "grila registru: " << scris.Mesaj() << "\n";
    };
    AccesRegistru::Cerere cerere{cale, laNecifrat, std::move(optiuni), recuperare};
    AccesRegistru::Deschide(std::move(cerere), breloc, terminal,
                            [&deschis](AccesRegistru::Deschis d) { deschis = std::move(d); });
    if (deschis.Renuntat) deschis.Mesaj = "Registrul " + cale + " nu a fost deschis: nu a fost data parola lui.";
    return deschis;
}

}  // namespace DeschidereLocala
