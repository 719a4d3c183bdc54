// Checking the way to the team register step by step, as an office sets it up and as an
// evaluator's computer will go: the connection string, the server's name, the encrypted
// connection and the certificate the server shows, the login, the program's role, the
// schema. Each step says in the user's words what it found; the check stops at the first step
// that fails, whose message says what to change (and, for a missing role, the GRANT the
// administrator runs). No widgets and no Qt: the command line prints the steps, a window can
// show them (run it on a thread of its own: each network step may wait up to the string's
// connect_timeout).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace VerificareEchipa {

enum class Etapa {
    Sir,            // the connection string can be used (no password, readable)
    Nume,           // the server's name is found (getaddrinfo), or a socket / an address needs none
    Tls,            // the server is reached, the encryption and the certificate it shows
    Autentificare,  // the login is accepted
    Rol,            // the login holds talvenor_evaluator or talvenor_coordonator
    Schema,         // the register is prepared by this program's version
};

struct Pas {
    Etapa etapa = Etapa::Sir;
    std::string Titlu;  // "Numele serverului", "Conexiunea criptata (TLS)", ...
    bool Reusit = false;
    std::string Mesaj;  // what was found, or why it failed and what to do
};

struct Rezultat {
    std::vector<Pas> Pasi;  // the steps taken, the failed one last
    bool Reusita = false;   // every step passed
};

// Checks the team register named by a libpq connection string (read as ConexiuneEchipa::Citeste
// reads it). dupaFiecare, when given, hears each step as soon as it is done.
Rezultat Verifica(const std::string& conexiune, const std::function<void(const Pas&)>& dupaFiecare = {});

}  // namespace VerificareEchipa
