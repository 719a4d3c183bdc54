// One call of the register's keyring module in a process of its own, for the tests that need a
// process environment of their own (GLib keeps a process's first session bus for good):
//   cheie_breloc citeste|creeaza|sterge <register path> [bound in ms]
//   cheie_breloc pseudonim <settings file> [bound in ms]
// It prints what came of it on one line ("cheie", "absenta", "stearsa", "pseudonim <the
// pseudonym of a fixed name under the pseudonyms' key>" or "esec <message>"), never a key, and
// exits 0, or 1 on a failure, 2 on wrong arguments.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <string>

#include "registru/birou/CheiePseudonim.h"
#include "registru/local/BrelocRegistru.h"

namespace {

int Raporteaza(const char* rezultat) { return std::printf("%s\n", rezultat) < 0 ? 1 : 0; }

int Esec(const std::string& mesaj)
{
    std::printf("esec %s\n", mesaj.c_str());
    return 1;
}

int Executa(const std::string& operatie, const std::string& cale, std::chrono::milliseconds asteptare)
{
    if (operatie == "pseudonim") {
        const auto cheie = CheiePseudonim::CitesteSauCreeaza(cale, asteptare);
        if (!cheie)
            return Esec(cheie.Mesaj());
        return Raporteaza(("pseudonim " + CheiePseudonim::Pseudonim(*cheie, "Popescu Ion")).c_str());
    }
    if (operatie == "citeste") {
        const auto cheie = BrelocRegistru::CitesteCheia(cale, asteptare);
        return !cheie ? Esec(cheie.Mesaj()) : Raporteaza(cheie->has_value() ? "cheie" : "absenta");
    }
    if (operatie == "creeaza") {
        const auto cheie = BrelocRegistru::CreeazaCheia(cale, asteptare);
        return !cheie ? Esec(cheie.Mesaj()) : Raporteaza("cheie");
    }
    const auto stearsa = BrelocRegistru::StergeCheia(cale, asteptare);
    return !stearsa ? Esec(stearsa.Mesaj()) : Raporteaza("stearsa");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicatie(argc, argv);
    const QStringList argumente = aplicatie.arguments();
    const QStringList operatii{"citeste", "creeaza", "sterge", "pseudonim"};
    if ((argumente.size() != 3 && argumente.size() != 4) || !operatii.contains(argumente[1]))
        return 2;
    const auto asteptare = argumente.size() == 4 ? std::chrono::milliseconds(argumente[3].toInt())
                                                 : BrelocRegistru::AsteptareImplicita;
    const int cod = Executa(argumente[1].toStdString(), argumente[2].toStdString(), asteptare);
    std::fflush(stdout);
    return cod;
}
