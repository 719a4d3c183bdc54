// A computer's copy of the coordinator's requests to correct its assessments: read from the
// team register whenever the program reaches it (see CorecturiEchipa::Aduce), so that they show
// offline, and the reason the evaluator gives when he starts a correction, which goes with the
// version that answers the request. It works on its register's connection and reports as the
// register does (empty or false, with the message in the register's UltimaEroare).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registru/CerereCorectura.h"
#include "registru/CititorRegistru.h"

class CorecturiLocale {
public:
    explicit CorecturiLocale(CititorRegistru::Stare& stare);
    CorecturiLocale(const CorecturiLocale&) = delete;
    CorecturiLocale& operator=(const CorecturiLocale&) = delete;

    // The requests kept here, newest first: every one, or the open ones only.
    std::optional<std::vector<CerereCorectura>> Lista(bool doarDeschise);
    // The open requests of one assessment.
    std::optional<std::vector<CerereCorectura>> DeschiseAle(const std::string& evaluare);
    std::optional<long long> NumaraDeschise();
    // Takes the server's rows as they are (one transaction). The reason typed here stays while
    // the request still concerns the same version (a request reopened on the correction starts
    // over without it).
    bool Pastreaza(const std::vector<CerereCorectura>& cereri);
    // The evaluator starts correcting the open request: the version that answers it will carry
    // "Cerere de corectura <id scurt>: <text>". The text is one line of at most 300 characters.
    bool IncepeCorectura(const std::string& idCerere, const std::string& text);

private:
    CititorRegistru::Stare& s_;
};
