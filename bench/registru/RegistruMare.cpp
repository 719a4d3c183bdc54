/*
 * Builds the large local register fixture. Grila and FisaCompleta make sixteen model sheets, which
 * the register records. Cale then copies their stored versions under generated ids and names, in a
 * single SQLite transaction on a Qt SQL connection of its own. CaleSigilata copies that file and
 * seals it with CheieSigilare; OptiuniSigilate and CheieFixa hand the same key to a direct open or
 * to the opening flow. Each file is built once, on first call, inside FolderLucru, and any failure
 * aborts the process.
 */
#include "RegistruMare.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "registru/PliereText.h"
#include "registru/local/SecretRegistru.h"
#include "registru/local/SigilareRegistru.h"

namespace fs = std::filesystem;

namespace RegistruMare {

// A scratch folder, removed at exit.
const fs::path& FolderLucru() {
    // mkdtemp replaces the XXXXXX with a unique suffix inside the buffer it is given, which is why
    // the string's own data is passed.
    static const fs::path* folder = [] {
        std::string model = (fs::temp_directory_path() / "bench-registru-XXXXXX").string();
        if (::mkdtemp(model.data()) == nullptr) std::abort();
        // The handler removes the whole tree at exit, including both large registers and the team
        // model file kept there.
        std::atexit([] { fs::remove_all(FolderLucru()); });
        return new fs::path(model);  // kept until after the exit handler
    }();
    return *folder;
}

// Eight sections of five questions with four variants each, as large as the shipped grid.
TipulGrila Grila() {
    TipulGrila g;
    g.NrSectiuni = NrSectiuniGrila;
    for (std::int16_t j = 0; j < g.NrSectiuni; ++j) {
        TipulSectiune& s = g.Sectiuni[j];
        // Section titles run from "A. Sectiunea 1" to "H. Sectiunea 8".
        s.Titlu = std::string(1, static_cast<char>('A' + j)) + ". Sectiunea " + std::to_string(j + 1);
        s.NrIntrebari = 5;
        for (std::int16_t i = 0; i < s.NrIntrebari; ++i) {
            TipulIntrebare& q = s.Intrebari[i];
            q.Text = "Intrebarea " + std::to_string(i + 1) + " a sectiunii";
            q.NrVariante = 4;
            for (std::int16_t k = 0; k < q.NrVariante; ++k) {
                q.Variante[k].Text = "Varianta " + std::to_string(k);
                // Each variant's score equals its index, so every question scores from 0 to 3.
                q.Variante[k].Punctaj = k;
            }
        }
    }
    return g;
}

const char* const Nume[] = {"Popescu",  "Ionescu", "Ștefănescu", "Țăranu", "Dumitru", "Stan",    "Gheorghe", "Rusu",
                            "Munteanu", "Matei",   "Constantin", "Marin",  "Lungu",   "Diaconu", "Nistor",   "Barbu"};
const char* const Prenume[] = {"Ion",    "Maria",    "Elena",   "Gheorghe", "Vasile",  "Ana", "Ioana",  "Mihai",
                               "Andrei", "Cristina", "Nicolae", "Florin",   "Adriana", "Dan", "Ștefan", "Alexandra"};

// A sheet on Grila() with answers that vary with n, every section scored and completed.
Fisa FisaCompleta(int n) {
    Fisa fisa(Grila());
    fisa.DatePersoana = {"Model",     std::to_string(n), "47",      "Str. Lunga 3",
                         "locomotor", "12.03.2026",      "Ana Pop", "asistent social"};
    for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j) {
        for (std::int16_t i = 0; i < fisa.Sectiuni[j].NrIntrebari; ++i)
            fisa.Sectiuni[j].Intrebari[i].VariantaAleasa = static_cast<std::int16_t>((n + i * j) % 4);
        // Results are computed before the section is marked completed, so every section is both
        // scored and complete.
        fisa.CalculeazaRezultate(j);
        fisa.MarcheazaCompletata(j, true);
    }
    return fisa;
}

// A register of NrEvaluari complete assessments, filled once per run: sixteen sheets
// recorded through the register, then copied under other names by a connection of the
// benchmark's own, in one transaction (a hundred thousand durable commits would take
// minutes and measure nothing the user waits for).
const std::string& Cale() {
    static const std::string cale = [] {
        const std::string fisier = (FolderLucru() / "mare.sqlite").string();
        // Holds the id returned for each of the sixteen recorded sheets, in order; row n copies
        // modele[n % 16].
        std::vector<QString> modele;
        {
            auto d = Registru::Deschide(fisier);
            if (!d.Registrul) std::abort();
            for (int n = 0; n < 16; ++n)
                modele.push_back(
                    QString::fromStdString(*d.Registrul->InregistreazaFisaCompleta(FisaCompleta(n), "grila")));
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("umplere"));
            db.setDatabaseName(QString::fromStdString(fisier));
            db.open();
            // synchronous = OFF and the single transaction apply only to this filling connection,
            // not to the register's own.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            db.transaction();
            QSqlQuery e(db), v(db);
            // Columns named: later migrations add columns of their own, left to their defaults.
            e.prepare(QStringLiteral("INSERT INTO evaluari (id, grila, versiune_curenta, creata) VALUES (?, 'grila', 1, ?)"));
            v.prepare(QStringLiteral(
                "INSERT INTO versiuni (evaluare, versiune, curenta, stare, inceputa, modificata, nume, prenume, varsta,"
                " adresa, tip_handicap, data_evaluarii, evaluator, functie_evaluator, cheie_nume, cheie_prenume,"
                " cheie_cautare, raspunsuri, rezultate)"
                " SELECT ?, 1, 1, 1, ?, ?, ?, ?, varsta, adresa, tip_handicap, data_evaluarii,"
                " evaluator, functie_evaluator, ?, ?, ?, raspunsuri, rezultate FROM versiuni WHERE evaluare = ?"));
            for (int n = 0; n < NrEvaluari; ++n) {
                const QString id = QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
                // Each row's time is 60,000 ms (one minute) after the previous one, so creation
                // times rise with n.
                const QString moment = QString::fromStdString(PliereText::MomentUtc(1700000000000LL + 60000LL * n));
                // For example, n = 17 gives Nume[1] and Prenume[1], and n = 256 wraps back to
                // Nume[0] and Prenume[0]; there are 256 name pairs in all.
                const std::string nume = Nume[n % 16], prenume = Prenume[(n / 16) % 16];
                e.addBindValue(id);
                e.addBindValue(moment);
                if (!e.exec()) std::abort();
                v.addBindValue(id);
                v.addBindValue(moment);
                v.addBindValue(moment);
                v.addBindValue(QString::fromStdString(nume));
                v.addBindValue(QString::fromStdString(prenume));
                // The keys are folded with PliereText::Pliaza; cheie_cautare folds "nume prenume"
                // joined by a single space.
                v.addBindValue(QString::fromStdString(PliereText::Pliaza(nume)));
                v.addBindValue(QString::fromStdString(PliereText::Pliaza(prenume)));
                v.addBindValue(QString::fromStdString(PliereText::Pliaza(nume + " " + prenume)));
                // Bind order must follow the placeholders: id, inceputa, modificata, nume,
                // prenume, the three keys, then the model id.
                v.addBindValue(modele[n % 16]);
                if (!v.exec()) std::abort();
            }
            db.commit();
            db.close();
        }
        // removeDatabase runs after db and both queries have left scope at the end of the block,
        // so no object still uses the connection.
        QSqlDatabase::removeDatabase(QStringLiteral("umplere"));
        return fisier;
    }();
    return cale;
}

std::unique_ptr<Registru> Deschide() {
    // Each call opens a new Registru on the shared file.
    auto d = Registru::Deschide(Cale());
    if (!d.Registrul) std::abort();
    return std::move(d.Registrul);
}

// A fixed key of SecretRegistru::LungimeCheie bytes, the same on every call, so the sealed copy,
// OptiuniSigilate and CheieFixa all agree.
QByteArray CheieSigilare() { return QByteArray(SecretRegistru::LungimeCheie, '\x5a'); }

namespace {

BrelocRegistru::CheieRegistru CheiaDinBreloc() {
    BrelocRegistru::CheieRegistru::Octeti octeti{};
    const QByteArray cheie = CheieSigilare();
    std::copy(cheie.begin(), cheie.end(), octeti.begin());
    return BrelocRegistru::CheieRegistru(octeti);
}

}  // namespace

Rezultat<std::optional<BrelocRegistru::CheieRegistru>> CheieFixa::Citeste(const std::string&) {
    // The path is ignored, so every register gets the same key. With faraIntrare_ set, the call
    // succeeds but returns no key at all.
    if (faraIntrare_) return Rezultat<std::optional<BrelocRegistru::CheieRegistru>>(std::nullopt);
    return Rezultat<std::optional<BrelocRegistru::CheieRegistru>>(CheiaDinBreloc());
}

// Returns the same fixed key instead of making a new one.
Rezultat<BrelocRegistru::CheieRegistru> CheieFixa::Creeaza(const std::string&) { return CheiaDinBreloc(); }

const std::string& CaleSigilata() {
    static const std::string cale = [] {
        const std::string fisier = (FolderLucru() / "mare-sigilat.sqlite").string();
        // The clear file, built through Cale() if needed, is copied first, and only the copy is
        // sealed; the clear file stays in place for the unsealed benchmarks.
        fs::copy_file(Cale(), fisier, fs::copy_options::overwrite_existing);
        if (!SigilareRegistru::Sigileaza(fisier, CheieSigilare())) std::abort();
        return fisier;
    }();
    return cale;
}

Registru::Optiuni OptiuniSigilate() {
    Registru::Optiuni optiuni;
    // Opens the sealed copy with the raw key, held behind a shared pointer to const.
    optiuni.Secret = std::make_shared<const SecretRegistru>(SecretRegistru::Cheie(CheieSigilare()));
    return optiuni;
}

std::unique_ptr<Registru> Deschide(bool sigilat) {
    // Unsealed opens go to the plain Deschide(), on the clear file.
    if (!sigilat) return Deschide();
    auto d = Registru::Deschide(CaleSigilata(), OptiuniSigilate());
    if (!d.Registrul) std::abort();
    return std::move(d.Registrul);
}

}  // namespace RegistruMare
