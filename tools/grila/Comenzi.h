// The subcommands of the grid tool. Each command lives in its own source file as one
// function; main.cpp lists them in its table with their usage.
//
// A command gets the arguments after its name and returns the exit status (0 success,
// 1 failure, 2 wrong usage). Errors go to standard error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Fisa.h"
#include "core/Model.h"
#ifdef GRILA_CU_REGISTRU
#include "registru/local/Registru.h"
#endif
#ifdef GRILA_CU_PDF
class QApplication;
#endif
#ifdef GRILA_CU_REGISTRU
class QCoreApplication;
#endif

int ComandaEncode(const std::vector<std::string>& argumente);
int ComandaDecode(const std::vector<std::string>& argumente);
int ComandaCheck(const std::vector<std::string>& argumente);
int ComandaJson(const std::vector<std::string>& argumente);
#ifdef GRILA_CU_FISA
int ComandaFisa(const std::vector<std::string>& argumente);  // ComandaFisa.cpp, with the sheet report
#endif
#ifdef GRILA_CU_PDF
int ComandaPdf(const std::vector<std::string>& argumente);  // ComandaPdf.cpp, with printing
#endif
#ifdef GRILA_CU_REGISTRU
int ComandaRegistru(const std::vector<std::string>& argumente);  // ComandaRegistru.cpp, with the register
// registru raport and registru export --statistica (ComandaSituatie.cpp).
int ComandaSituatie(const std::vector<std::string>& argumente);
bool EsteComandaSituatie(const std::vector<std::string>& argumente);
// registru recuperare: the office's key pair and the opening of a recovery file (ComandaRecuperare.cpp).
int ComandaRecuperare(const std::vector<std::string>& argumente);
bool EsteComandaRecuperare(const std::vector<std::string>& argumente);
// registru cheie, finalizeaza, corecteaza, verifica: the evaluator's key, signing and the
// journal's check (ComandaSemnatura.cpp).
int ComandaSemnatura(const std::vector<std::string>& argumente);
bool EsteComandaSemnatura(const std::vector<std::string>& argumente);
// registru parola schimba: a new password for a register sealed with one (ComandaParola.cpp).
int ComandaParola(const std::vector<std::string>& argumente);
bool EsteComandaParola(const std::vector<std::string>& argumente);
// registru cere-corectura, redeschide-corectura and corecturi: the coordinator's requests to
// correct an assessment (ComandaCorecturi.cpp).
int ComandaCorecturi(const std::vector<std::string>& argumente);
bool EsteComandaCorecturi(const std::vector<std::string>& argumente);
// registru cheie adauga/revoca and registru verifica --echipa: the evaluators' keys and the journal's
// verification in the team register (ComandaJurnalEchipa.cpp).
int ComandaJurnalEchipa(const std::vector<std::string>& argumente);
bool EsteComandaJurnalEchipa(const std::vector<std::string>& argumente);
#endif
// Helpers the commands share.
namespace grila {

// The data file a reading command works on: its one argument, or without one the program's
// own (resa.dat beside grila, else in the installed folder; the first place when neither
// holds it, so that the error names it).
std::string DateIntrare(const std::vector<std::string>& argumente);

// Reads a whole file; false (and a message on standard error) when it cannot.
bool CitesteFisier(const std::string& cale, std::string& continut);

// Writes a whole file or nothing, with the program's own writer; false after printing the
// cause on standard error.
bool ScrieFisier(const std::string& cale, const std::string& continut);

// Loads a data file with the program's reader into grila; false after printing the error
// with its number, name and offset on standard error.
bool IncarcaDate(const std::string& cale, TipulGrila& grila);

// Prints "Utilizare: grila SINTAXA" on standard error and returns 2.
int Utilizare(const char* sintaxa);

#ifdef GRILA_CU_FISA
// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG): "," where it is
// one, else ".".
std::string SeparatorLocal();

// Whether a separator given with --separator is one of the program's two ("," or "."); when
// not, says so on standard error, prefixed with "grila COMANDA: ".
bool SeparatorAcceptat(const std::string& separator, const char* comanda);

// The sheet a data file and an answers file give (ComandaFisa.cpp): the grid loaded with
// the program's reader, the person record and chosen variants applied, every section
// scored and completed. False after printing the cause on standard error, prefixed with
// "grila COMANDA: ".
bool FisaDinRaspunsuri(const std::string& caleGrila, const std::string& caleRaspunsuri, Fisa& fisa,
                       const char* comanda);
#endif

#ifdef GRILA_CU_PDF
// A GUI application for fonts and painting (none when one exists already); the tool never
// opens a window.
std::unique_ptr<QApplication> AplicatieGrafica();
#endif

#ifdef GRILA_CU_REGISTRU
// The register a reading command works on: the computer's (cale, or the settings' when empty),
// or the team's with echipa (conexiune, or the settings' when empty), opened without touching
// its schema. The computer's is opened sealed, its password (when the keyring gives no key) read
// from the descriptor parolaFd when one is named. Prints the message on standard error; an empty
// result when it cannot be used.
std::unique_ptr<CititorRegistru> DeschideRegistruCitire(const std::string& cale, bool echipa, const std::string& conexiune,
                                                        const std::string& parolaFd = {});
// Names on standard error, one line each, the assessments the register's last reading left out.
void ScrieOmise(const CititorRegistru& registru);
// A Qt application for the desktop keyring's calls, which wait on Qt's event loop (none when
// one exists already); ComandaRecuperare.cpp.
std::unique_ptr<QCoreApplication> AplicatieBreloc();
#endif

}  // namespace grila
