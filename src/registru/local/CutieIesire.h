// A computer's outbox: what its register still has to send to the team register (complete
// versions not sent, documents, deletions), the packages that carry it, and the record of
// what was sent. It works on its register's connection and reports as the register does
// (empty or false, with the message in the register's UltimaEroare).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registru/CititorRegistru.h"
#include "registru/PachetEvaluare.h"
#include "registru/RandJurnal.h"

class QSqlDatabase;

class CutieIesire {
public:
    explicit CutieIesire(CititorRegistru::Stare& stare);
    CutieIesire(const CutieIesire&) = delete;
    CutieIesire& operator=(const CutieIesire&) = delete;

    // The assessments with something to send (a complete version not sent yet, a deletion),
    // oldest first.
    std::optional<std::vector<std::string>> DeTrimis();
    // How many complete versions and deletions are still to send.
    std::optional<long long> NumaraNetrimise();
    // What is to be sent of one of them, and of several (read together, in their order).
    std::optional<PachetEvaluare> Pachet(const std::string& id);
    std::optional<std::vector<PachetEvaluare>> Pachete(const std::vector<std::string>& iduri);
    // Records the packages as sent (all in one transaction).
    bool MarcheazaTrimise(const std::vector<PachetEvaluare>& pachete);
    // Who the journal names for a send recorded.
    void SeteazaAutorul(std::string cine) { autor_ = std::move(cine); }

    // The journal, which goes to the team register after the packages: the registers whose rows
    // this one keeps (its own id; none when it keeps no journal), and up to cate rows of one
    // after its row dupa, in order. Nothing is recorded of what was sent: the team register
    // says where each chain stands there.
    std::optional<std::vector<std::string>> RegistreJurnal();
    std::optional<std::vector<RandJurnal>> RanduriJurnal(const std::string& registru, long long dupa, int cate);

private:
    void NoteazaTrimiterea(const QSqlDatabase& db, const std::string& id, int versiune,
                           const std::string& acum) const;
    CititorRegistru::Stare& s_;
    std::string autor_;
};
