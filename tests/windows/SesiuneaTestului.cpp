/*
 * Reaches the session held by the program's application object, and gives each new test session a
 * fake key source, CheiDeTest, whose answers follow its stare field. CheiaFixa and SecretulFix
 * derive the same key, so a test's own encrypted connection can open the registers the program
 * wrote. PornesteCuRegistrul walks through the start-up by calling the window handlers directly.
 * FalsificaSemnatarul opens a register file through DriverCifrat with that key and rewrites
 * journal rows.
 */
#include "SesiuneaTestului.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

#include "registru/local/DriverCifrat.h"
#include "registru/local/SecretRegistru.h"
#include "windows/Aplicatie.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistruProgram.h"
#include "windows/Sesiune.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmSplash.h"

namespace {

// The cast relies on the test's main having created the application object as an Aplicatie.
Aplicatie& AplicatiaTestului() { return *static_cast<Aplicatie*>(QCoreApplication::instance()); }

}  // namespace

Sesiune& Sesiunea() { return AplicatiaTestului().Sesiunea(); }

Sesiune& SesiuneNoua() {
    Sesiune& s = AplicatiaTestului().SesiuneNoua();
    // Every new session gets a fresh CheiDeTest in state CheieFixa, with its read count at zero.
    s.SeteazaSursaChei(std::make_unique<CheiDeTest>());
    return s;
}

// The cast is only valid while the session's key source is still the CheiDeTest installed by
// SesiuneNoua or PornesteCuRegistrul.
CheiDeTest& CheileTestului() { return static_cast<CheiDeTest&>(Sesiunea().Cheile()); }

BrelocRegistru::CheieRegistru CheiaFixa() {
    BrelocRegistru::CheieRegistru::Octeti octeti{};
    // Each byte depends only on its position, so every call returns an equal key.
    for (std::size_t i = 0; i < octeti.size(); ++i) octeti[i] = static_cast<unsigned char>(0xA0 + i);
    return BrelocRegistru::CheieRegistru(octeti);
}

std::shared_ptr<const SecretRegistru> SecretulFix() {
    const BrelocRegistru::CheieRegistru cheie = CheiaFixa();
    // The key's raw bytes are copied, Lungime of them, so that the same key reaches the driver as
    // a QByteArray.
    const QByteArray octeti(reinterpret_cast<const char*>(cheie.Valoare().data()), BrelocRegistru::CheieRegistru::Lungime);
    return std::make_shared<const SecretRegistru>(SecretRegistru::Cheie(octeti));
}

Rezultat<std::optional<BrelocRegistru::CheieRegistru>> CheiDeTest::Citeste(const std::string&) {
    // Every call is counted, including those that return no entry or a failure.
    ++citiri;
    using R = Rezultat<std::optional<BrelocRegistru::CheieRegistru>>;
    switch (stare) {
        case Stare::CheieFixa: return R(CheiaFixa());
        case Stare::FaraIntrare: return R(std::nullopt);
        // Absent leaves the switch and falls through to the failure below.
        case Stare::Absent: break;
    }
    return R::Esec("Niciun breloc al desktopului nu raspunde (brelocul testului este oprit).");
}

Rezultat<BrelocRegistru::CheieRegistru> CheiDeTest::Creeaza(const std::string&) {
    if (stare == Stare::Absent)
        return Rezultat<BrelocRegistru::CheieRegistru>::Esec("Niciun breloc al desktopului nu raspunde.");
    // Creating a key turns a keyring with no entry into one that holds the fixed key. After
    // Creeaza in state FaraIntrare, for example, Citeste returns CheiaFixa.
    stare = Stare::CheieFixa;
    return CheiaFixa();
}

QString IntrebareaInAsteptare() {
    const IntrebariDaNu::Intrebare* intrebare = Sesiunea().Intrebarile().Curenta();
    return intrebare ? intrebare->Mesaj : QString();
}

Registru* PornesteCuRegistrul() {
    // The key source is installed again, so the start-up sees state CheieFixa even if a test
    // changed the previous one.
    Sesiunea().SeteazaSursaChei(std::make_unique<CheiDeTest>());
    FunctiiGenerale::Main(Sesiunea());
    // The order follows a user's: the splash tick, OK on the person data, then Da on the new
    // sheet's question.
    Ferestre::Instanta<frmSplash>(Sesiunea()).tmrWait_Timer();
    Ferestre::Instanta<frmDate>(Sesiunea()).imgOK_Click();
    Ferestre::Instanta<frmIB>(Sesiunea()).imgDa_Click();
    Registru* registru = Sesiunea().Registrul().Registrul();
    if (!registru) std::fprintf(stderr, "Registrul nu este folosit.\n");
    return registru;
}

namespace {

bool FalsificaPrin(QSqlDatabase db, const std::string& evaluare) {
    if (!db.open()) return false;
    QSqlQuery q(db);
    // The two triggers are dropped first, so that the journal's rows can be changed.
    bool bine = q.exec(QStringLiteral("DROP TRIGGER IF EXISTS jurnal_fara_schimbari")) &&
                q.exec(QStringLiteral("DROP TRIGGER IF EXISTS jurnal_fara_stergeri"));
    q.prepare(QStringLiteral(
        "UPDATE jurnal SET cine = 'Impostor' WHERE actiune = 'finalizeaza' AND (? = '' OR evaluare = ?)"));
    q.addBindValue(QString::fromStdString(evaluare));
    q.addBindValue(QString::fromStdString(evaluare));
    // The update runs even if dropping a trigger failed, and the result reports failure if any of
    // the statements failed.
    bine = q.exec() && bine;
    db.close();
    return bine;
}

}  // namespace

bool FalsificaSemnatarul(const std::string& cale, const std::string& evaluare) {
    const QString nume = QStringLiteral("atacator");
    bool bine = false;
    {
        auto* driver = new DriverCifrat;
        driver->SeteazaSecretul(SecretulFix()->Copie());
        // Qt's addDatabase takes ownership of the driver passed to it, so the driver is not
        // deleted here.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nume);
        db.setDatabaseName(QString::fromStdString(cale));
        bine = FalsificaPrin(db, evaluare);
    }
    QSqlDatabase::removeDatabase(nume);
    return bine;
}
