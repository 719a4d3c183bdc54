// The state of one open register, shared by its reading and by the writing of the class that
// opened it. Internal to src/registru.
#pragma once

struct pg_conn;

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "core/Model.h"
#include "registru/CititorRegistru.h"
#include "registru/SqlRegistru.h"

// "Registrul de evaluari (cale)".
std::string LocRegistru(const std::string& cale);
std::string MesajDoarCitire(const std::string& loc);

struct CititorRegistru::Stare {
    std::string cale;  // the file, or the team register's description
    std::string loc;   // how the user's messages name the register
    bool echipa = false;
    QString conexiune;  // the name of Qt's connection
    Optiuni optiuni;
    // Whether opening creates the tables or brings an older schema up to date: always for a
    // computer's register, for the team's only when it is opened to be prepared.
    bool migreaza = false;
    // How a write transaction starts, and the lock a schema change takes besides (none on
    // SQLite, whose write transaction locks the file).
    const char* inceputScriere = "BEGIN";
    const char* blocareSchema = nullptr;
    bool doarCitire = false;
    std::string ultimaEroare;
    bool anuntat = false;
    // Snapshots read, by fingerprint; empty for one that does not read (asked once).
    std::map<std::string, std::shared_ptr<const GrilaInregistrata>> grile;
    std::vector<RandOmis> omise;  // of the last reading

    // A new name for Qt's connection of a register opened now.
    static QString NumeConexiune();
    ~Stare();

    QSqlDatabase Baza() const { return QSqlDatabase::database(conexiune, false); }

    long long Ms() const { return optiuni.Ceas ? optiuni.Ceas() : QDateTime::currentMSecsSinceEpoch(); }
    std::string Acum() const;

    void Raporteaza(std::string mesaj) { ultimaEroare = std::move(mesaj); }

    // Runs f, turning every failure into the register's message and the empty result.
    template <typename F>
    auto Protejat(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const SqlRegistru::EroareSql& e) {
            Raporteaza(Mesaj(e.eroare));
        } catch (const SqlRegistru::EroareRegistru& e) {
            Raporteaza(e.mesaj);
        } catch (const std::exception& e) {
            Raporteaza(loc + " nu poate fi folosit: " + e.what());
        }
        return {};
    }

    // Runs f in one write transaction; true once it is committed.
    template <typename F>
    bool Scrie(F&& f) {
        return Protejat([&] {
            if (doarCitire) throw SqlRegistru::EroareRegistru{MesajDoarCitire(loc)};
            QSqlDatabase db = Baza();
            SqlRegistru::Tranzactie t(db, inceputScriere);
            f(db);
            t.Confirma();
            return true;
        });
    }

    std::string Mesaj(const QSqlError& eroare) const;
    // Whether the server is gone (the driver's own connection is broken).
    bool LegaturaPierduta() const;
    // The driver's libpq connection (nullptr on SQLite or when closed).
    pg_conn* Legatura() const;

    // The grid under a fingerprint, read once; EroareRegistru when it does not read.
    const TipulGrila& Grila(const QSqlDatabase& db, const std::string& amprenta);
    // The same, empty when it does not read or is not in the register.
    std::shared_ptr<const GrilaInregistrata> GrilaCitita(const QSqlDatabase& db, const std::string& amprenta);
    // Reads every grid an assessment names that is not read yet (before a streamed reading,
    // during which the connection can run nothing else).
    void CitesteGrilele(const QSqlDatabase& db);
    // Brings an older schema up to date (when migreaza allows it; else EroareRegistru asks for
    // "grila registru init"); true when it is newer than this program's, so that the register
    // may only be read.
    bool PregatesteSchema(const QSqlDatabase& db);
};
