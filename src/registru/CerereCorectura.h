// A coordinator's request to correct an assessment, as both registers keep it (the team's on
// its server, a computer its copy of those on its own assessments), and its reading.
#pragma once

#include <string>
#include <vector>

class QSqlDatabase;

struct CerereCorectura {
    std::string Id;        // the server's (a UUID)
    std::string Evaluare;  // the assessment's id
    int Versiune = 0;      // the version it concerns
    std::string Comentariu;
    std::string Sectiuni;  // letters of the sections concerned, comma-separated ("" for none)
    std::string Autor;     // the coordinator's login
    std::string Expeditor; // the login that sent the assessment
    std::string Creata;    // the server's time
    std::string Stare;     // StareDeschisa, StareCorectata, StareInchisa
    int VersiuneRaspuns = 0;  // the version that answered it (0: none)
    std::string MotivRaspuns, CorectataLa, InchisaLa, MotivInchidere;
    // On a computer: the reason its evaluator typed when he started the correction.
    std::string MotivLocal;
    // The person of the assessment (its current version), when the register holds it.
    std::string Nume, Prenume;
};

namespace CereriCorectura {

inline constexpr const char* StareDeschisa = "deschisa";
inline constexpr const char* StareCorectata = "corectata";
inline constexpr const char* StareInchisa = "inchisa";
// Why the server closes the open requests of an assessment it receives the deletion of.
inline constexpr const char* MotivStearsa = "evaluarea a fost stearsa";

// The longest texts, in characters: the coordinator's comment (the server checks it) and the
// evaluator's reason for the version that answers a request.
inline constexpr int LungimeComentariu = 2000;
inline constexpr int LungimeMotiv = 300;

// The first 8 characters of the id: what the user reads and types.
std::string IdScurt(const std::string& id);

// The reason recorded for the version that answers the request: it cites the request.
std::string MotivCitat(const std::string& id, const std::string& text);

// The sections concerned as a list of letters; "A,C" -> {"A", "C"}.
std::vector<std::string> Litere(const std::string& sectiuni);

// The state as the lists show it: "deschisa", "corectata in versiunea 3: <motiv>",
// "inchisa: <motiv>".
std::string TextStare(const CerereCorectura& c);

// The requests of the register's table cereri_corectura, newest first, with the person of
// each assessment. conditie: a condition of the program's own on the request's columns (alias
// c), with its values in valori. Raises SqlRegistru::EroareSql on failure.
std::vector<CerereCorectura> Citeste(const QSqlDatabase& db, const char* conditie,
                                     const std::vector<std::string>& valori);

}  // namespace CereriCorectura
