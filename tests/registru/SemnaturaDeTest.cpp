/*
 * Implements the signing tests' helpers. RegistruSemnat opens a register with its clock, makes an
 * evaluator key beside it and unlocks it, then records signed assessments. AccesDirect reaches the
 * same file through a Qt connection of its own, outside the register, to read or rewrite the
 * journal and versions. Each AccesDirect call opens and closes its own connection.
 */
#include "SemnaturaDeTest.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <sodium.h>

#include "registru/local/DriverCifrat.h"

#include <stdexcept>

using namespace AjutorRegistru;

namespace SemnaturaDeTest {

namespace {

// A named connection to the file that leaves Qt's list when it goes.
class Legatura {
public:
    // parola: the register's password when it is sealed with one (empty: a file in the clear).
    explicit Legatura(const std::string& cale, const QString& parola = {}) {
        {
            // The handle is scoped to this block so that no copy of it is alive when the
            // destructor calls removeDatabase, which Qt warns about.
            QSqlDatabase db;
            if (parola.isEmpty()) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nume_);
            } else {
                // addDatabase takes ownership of the driver; the password is set on it before open
                // so the sealed file can be read.
                auto* driver = new DriverCifrat;
                driver->SeteazaParola(parola);
                db = QSqlDatabase::addDatabase(driver, nume_);
            }
            db.setDatabaseName(QString::fromStdString(cale));
            if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        }
    }
    ~Legatura() {
        // database(nume_, false) fetches the connection without opening it again before it is
        // closed and unregistered.
        QSqlDatabase::database(nume_, false).close();
        QSqlDatabase::removeDatabase(nume_);
    }
    QSqlDatabase Baza() const { return QSqlDatabase::database(nume_, false); }
    // Values bind by position to the ? placeholders in order; any failure throws with the
    // statement and Qt's error text.
    void Ruleaza(const std::string& sql, const std::vector<QVariant>& valori = {}) const {
        QSqlQuery q(Baza());
        q.prepare(QString::fromStdString(sql));
        for (int i = 0; i < static_cast<int>(valori.size()); ++i) q.bindValue(i, valori[i]);
        if (!q.exec()) throw std::runtime_error(sql + ": " + q.lastError().text().toStdString());
    }

private:
    // Every Legatura uses the same connection name, so only one may exist at a time; each method
    // below makes one and drops it on return.
    QString nume_ = QStringLiteral("atacator");
};

}  // namespace

CheieEvaluator::Limite LimiteMici() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

// The key is created with the smallest limits and then unlocked from its file with the same
// password, so cheie_ holds what signing needs.
RegistruSemnat::RegistruSemnat() {
    Redeschide();
    const Rezultat<std::string> facuta = CheieEvaluator::Creeaza(CaleCheie(), Parola, LimiteMici());
    if (!facuta) throw std::runtime_error(facuta.Mesaj());
    auto cheie = CheieEvaluator::Deblocheaza(CaleCheie(), Parola);
    if (!cheie) throw std::runtime_error(cheie.Mesaj());
    cheie_ = *cheie;
}

// The old register is released before the new one opens, and the author is set again after each
// opening.
void RegistruSemnat::Redeschide() {
    registru_.reset();
    Registru::Optiuni optiuni;
    optiuni.Ceas = Ceas();
    Registru::Deschidere d = Registru::Deschide(CaleRegistru(), optiuni);
    if (!d.Registrul) throw std::runtime_error(d.Mesaj);
    registru_ = std::move(d.Registrul);
    registru_->SeteazaAutorul("ana.pop");
}

std::string RegistruSemnat::Semnata(const std::string& nume, const std::string& prenume) {
    const auto id = registru_->InregistreazaFisaCompleta(FisaCompleta(nume, prenume), "");
    if (!id || !registru_->Finalizeaza(*id, *cheie_)) throw std::runtime_error(registru_->UltimaEroare());
    return *id;
}

// Columns 4 to 13 are read as text through campuri, in the SELECT's order.
std::vector<RandJurnal> AccesDirect::Jurnal() const {
    Legatura l(cale_, parola_);
    QSqlQuery q(l.Baza());
    q.exec(
        QStringLiteral("SELECT registru, nr, evaluare, versiune, actiune, cine, momentul, motiv, semnificatie,"
                       " amprenta, cheie, anterior, hash, semnatura FROM jurnal ORDER BY nr"));
    std::vector<RandJurnal> randuri;
    while (q.next()) {
        RandJurnal r;
        r.Registru = q.value(0).toString().toStdString();
        r.Nr = q.value(1).toLongLong();
        r.Evaluare = q.value(2).toString().toStdString();
        r.Versiune = q.value(3).toInt();
        std::string* campuri[] = {&r.Actiune,  &r.Cine,  &r.Momentul, &r.Motiv, &r.Semnificatie,
                                  &r.Amprenta, &r.Cheie, &r.Anterior, &r.Hash,  &r.Semnatura};
        for (int i = 0; i < 10; ++i) *campuri[i] = q.value(4 + i).toString().toStdString();
        randuri.push_back(r);
    }
    return randuri;
}

std::vector<std::string> AccesDirect::ColoaneVersiunii(const std::string& id, int versiune) const {
    Legatura l(cale_, parola_);
    QSqlQuery q(l.Baza());
    q.prepare(
        QStringLiteral("SELECT nume, prenume, varsta, adresa, tip_handicap, data_evaluarii, evaluator,"
                       " functie_evaluator, raspunsuri, rezultate FROM versiuni WHERE evaluare = ? AND versiune = ?"));
    q.bindValue(0, QString::fromStdString(id));
    q.bindValue(1, versiune);
    std::vector<std::string> coloane;
    // An empty vector means the query failed or there is no such version.
    if (!q.exec() || !q.next()) return coloane;
    for (int i = 0; i < 10; ++i) coloane.push_back(q.value(i).toString().toStdString());
    return coloane;
}

void AccesDirect::Direct(const std::vector<std::string>& instructiuni) const {
    Legatura l(cale_, parola_);
    for (const std::string& sql : instructiuni) l.Ruleaza(sql);
}

// The triggers are dropped before the delete, and each row is bound in the insert's column order.
void AccesDirect::RescrieJurnalul(const std::vector<RandJurnal>& randuri) const {
    Legatura l(cale_, parola_);
    l.Ruleaza("DROP TRIGGER IF EXISTS jurnal_fara_schimbari");
    l.Ruleaza("DROP TRIGGER IF EXISTS jurnal_fara_stergeri");
    l.Ruleaza("DELETE FROM jurnal");
    for (const RandJurnal& r : randuri) {
        std::vector<QVariant> valori{QString::fromStdString(r.Registru), r.Nr, QString::fromStdString(r.Evaluare),
                                     r.Versiune};
        for (const std::string* camp : {&r.Actiune, &r.Cine, &r.Momentul, &r.Motiv, &r.Semnificatie, &r.Amprenta,
                                        &r.Cheie, &r.Anterior, &r.Hash, &r.Semnatura})
            valori.emplace_back(QString::fromStdString(*camp));
        l.Ruleaza(
            "INSERT INTO jurnal (registru, nr, evaluare, versiune, actiune, cine, momentul, motiv, semnificatie,"
            " amprenta, cheie, anterior, hash, semnatura) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            valori);
    }
}

}  // namespace SemnaturaDeTest
