// grila: builds, reads back and checks the questionnaire data file.
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/DateProgram.h"
#include "core/Erori.h"
#include "core/FisierDate.h"
#include "report/ScriereAtomica.h"
#include "grila/Comenzi.h"

namespace {

// One row of the command table: the name compared with argv[1], the argument synopsis and
// description shown by the help text, and the handler that receives the arguments following the
// command name.
struct ComandaGrila {
    const char* nume;
    const char* argumente;
    const char* descriere;
    int (*executa)(const std::vector<std::string>& argumente);
};

// The GRILA_CU_FISA, GRILA_CU_REGISTRU and GRILA_CU_PDF macros decide which optional entries
// exist. The help listing and main's dispatch both walk this one table, so an entry added here is
// listed and runnable at once.
const ComandaGrila kComenzi[] = {
    {"encode", "GRID.txt OUT.dat", "construieste fisierul de date din sursa lizibila a grilei", &ComandaEncode},
    {"decode", "[IN.dat]", "scrie sursa lizibila a unui fisier de date", &ComandaDecode},
    {"check", "[IN.dat]", "incarca fisierul de date ca programul si avertizeaza despre ce ar esua", &ComandaCheck},
    {"json", "[IN.dat]", "scrie grila incarcata in format JSON (texte UTF-8)", &ComandaJson},
#ifdef GRILA_CU_FISA
    {"fisa", "IN.dat RASPUNSURI.json OUT.rtf [--separator C]", "scrie fisa completata pentru raspunsurile date",
     &ComandaFisa},
#endif
#ifdef GRILA_CU_REGISTRU
    {"registru", "list|export|fisa|import|sterge|raport|init|grila|trimite|verifica-conexiune|recuperare ... [--registru CALE]",
     "evaluarile din registru: list [FILTRU], export OUT.csv, fisa ID OUT.rtf, import IN.dat RASPUNSURI.json,\n"
     "      sterge ID [--fisiere] (cu --fisiere se sterg si fisele salvate din evaluare);\n"
     "      situatia biroului: raport [--de DATA] [--pana DATA] OUT.pdf|OUT.rtf;\n"
     "      date statistice: export --statistica DOSAR [--pseudonim];\n"
     "      registrul echipei: init CONEXIUNE, grila adauga [IN.dat], trimite [--conexiune CONEXIUNE],\n"
     "      verifica-conexiune [--conexiune CONEXIUNE], list|export|fisa|raport --echipa;\n"
     "      cheia registrului sigilata pentru birou: recuperare chei DOSAR,\n"
     "      recuperare deschide FISIER --cheie-secreta CHEIE_SECRETA --iesire CHEIE;\n"
     "      grila registru --help le arata pe toate",
     &ComandaRegistru},
#endif
#ifdef GRILA_CU_PDF
    {"pdf", "FISA.rtf OUT.pdf", "tipareste o fisa RTF intr-un fisier PDF", &ComandaPdf},
#endif
};

// Returns stare unchanged so callers can write return Ajutor(...): 0 when help was asked for, 2
// after a usage mistake.
int Ajutor(std::ostream& out, int stare) {
    out << "Utilizare: grila COMANDA ARGUMENTE\n       grila --version\n\nComenzi:\n";
    for (const ComandaGrila& c : kComenzi) {
        out << "  " << c.nume << " " << c.argumente << "\n      " << c.descriere << "\n";
    }
    out << "\nFara IN.dat, decode, check si json citesc fisierul de date al programului: resa.dat\n"
           "din folderul lui grila sau din "
        << DateProgram::FolderInstalat << " fata de acesta.\n";
    return stare;
}

}  // namespace

namespace grila {

// Only the first argument is used. Without one, resa.dat is looked up among the places
// DateProgram::Locuri derives from the executable's folder, as the help text says.
std::string DateIntrare(const std::vector<std::string>& argumente) {
    if (!argumente.empty()) return argumente[0];
    return DateProgram::Cauta(DateProgram::Locuri(DateProgram::FolderExecutabil(), "resa.dat"));
}

// Binary mode keeps CR LF bytes intact for the caller. On failure continut is left as it was and a
// message goes to stderr.
bool CitesteFisier(const std::string& cale, std::string& continut) {
    std::ifstream in(cale, std::ios::binary);
    if (!in) {
        std::cerr << "grila: nu se poate deschide " << cale << "\n";
        return false;
    }
    std::ostringstream tot;
    tot << in.rdbuf();
    // An empty file still succeeds with an empty string; only a read error that marks the input
    // stream bad is refused.
    if (in.bad()) {
        std::cerr << "grila: eroare la citirea " << cale << "\n";
        return false;
    }
    continut = tot.str();
    return true;
}

// Turns ScriereAtomica's EroareRulare into a stderr message and false; any other exception reaches
// the handler in main.
bool ScrieFisier(const std::string& cale, const std::string& continut) {
    try {
        ScriereAtomica::ScrieFisier(cale, continut);
        return true;
    } catch (const EroareRulare& e) {
        std::cerr << "grila: " << e.Detalii() << "\n";
        return false;
    }
}

// Loads the file the way the program itself does. A failure prints the error's number and name,
// then its details if any, then the byte position when Offset is not negative.
bool IncarcaDate(const std::string& cale, TipulGrila& grila) {
    try {
        FisierDate::CitesteIntrebari(cale, grila);
        return true;
    } catch (const EroareRulare& e) {
        std::cerr << cale << ": eroarea " << e.Numar() << " (" << e.Nume() << ")";
        if (!e.Detalii().empty()) std::cerr << ": " << e.Detalii();
        if (e.Offset() >= 0) std::cerr << ", la octetul " << e.Offset();
        std::cerr << "\n";
        return false;
    }
}

// Exit code 2 marks a wrong command line, the same code Ajutor gets for a missing or unknown
// command.
int Utilizare(const char* sintaxa) {
    std::cerr << "Utilizare: grila " << sintaxa << "\n";
    return 2;
}

}  // namespace grila

int main(int argc, char** argv) {
    // With no command at all, help goes to stderr and the exit code is 2.
    if (argc < 2) return Ajutor(std::cerr, 2);
    const std::string nume = argv[1];
    if (nume == "-h" || nume == "--help" || nume == "help") return Ajutor(std::cout, 0);
    if (nume == "--version") {
        std::cout << "grila " << DateProgram::Versiune() << "\n";
        return 0;
    }
    // The name must match exactly. The first matching entry runs with argv[2] onward as its
    // arguments.
    for (const ComandaGrila& c : kComenzi) {
        if (nume != c.nume) continue;
        // An exception leaving a handler is reported with the command's name and gives exit code
        // 1, which keeps it apart from the usage code 2.
        try {
            return c.executa(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const EroareRulare& e) {
            std::cerr << "grila " << nume << ": eroarea " << e.what() << "\n";
        } catch (const std::exception& e) {
            std::cerr << "grila " << nume << ": " << e.what() << "\n";
        }
        return 1;
    }
    // The help that follows goes to stderr too, since the command line was wrong.
    std::cerr << "grila: comanda necunoscuta '" << nume << "'\n\n";
    return Ajutor(std::cerr, 2);
}
