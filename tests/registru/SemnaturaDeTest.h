// What the signing tests share: a register in a folder of its own with the evaluator's key beside
// it (made with Argon2id's smallest limits, so that a test does not wait on it), the key opened,
// and a connection of the test's own to the register's file, past the register, for what an
// attacker with the file in hand would do.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "registru/RandJurnal.h"
#include "registru/local/CheieEvaluator.h"
#include "registru/local/Registru.h"

namespace SemnaturaDeTest {

constexpr const char* Parola = "parola buna de test";

// Argon2id's smallest limits.
CheieEvaluator::Limite LimiteMici();

// The register's file as one who holds it reaches it, past the register.
class AccesDirect {
public:
    // parola: the register's password when the file is sealed with one.
    explicit AccesDirect(std::string cale, QString parola = {}) : cale_(std::move(cale)), parola_(std::move(parola)) {}
    // The journal as the file holds it.
    std::vector<RandJurnal> Jurnal() const;
    // A version's person columns, answers and results.
    std::vector<std::string> ColoaneVersiunii(const std::string& id, int versiune) const;
    // Runs statements (the journal's triggers are the register's to make; the attacker drops
    // them first).
    void Direct(const std::vector<std::string>& instructiuni) const;
    // Rewrites the journal's rows as given, with every trigger dropped.
    void RescrieJurnalul(const std::vector<RandJurnal>& randuri) const;

private:
    std::string cale_;
    QString parola_;
};

class RegistruSemnat {
public:
    RegistruSemnat();
    Registru& R() { return *registru_; }
    const CheieDeblocata& Cheia() const { return *cheie_; }
    std::string CaleRegistru() const { return (folder_ / "r" / "registru.sqlite").string(); }
    std::string CaleCheie() const { return CheieEvaluator::Cale(CaleRegistru()); }
    const AjutorRegistru::FolderTemporar& Folder() const { return folder_; }

    // A complete assessment of the person, recorded and signed; its id.
    std::string Semnata(const std::string& nume, const std::string& prenume = "Ana");
    AccesDirect Fisier() const { return AccesDirect(CaleRegistru()); }
    std::vector<RandJurnal> Jurnal() const { return Fisier().Jurnal(); }
    // The register closed and opened again (as the next run of the program finds the file).
    void Redeschide();

private:
    AjutorRegistru::FolderTemporar folder_;
    std::unique_ptr<Registru> registru_;
    std::shared_ptr<const CheieDeblocata> cheie_;
};

}  // namespace SemnaturaDeTest
