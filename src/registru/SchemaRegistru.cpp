#include "registru/SchemaRegistru.h"

#include <QSqlQuery>
#include <QStringLiteral>
#include <QVariant>

#include <string>

#include "registru/ColoaneVersiune.h"
#include "registru/SqlRegistru.h"

namespace SchemaRegistru {

namespace {

// Version 1: grids by the SHA-256 of their data file with a JSON snapshot of their
// content; assessments; their versions, one row each: person record, state, times, the
// folded search keys, the answers and the results (compact texts, see Registru.cpp: a
// version is read and written whole, and a row per answer would make a large register
// several times larger and slow to read); documents made from a version. Times are UTC in
// ISO 8601 with milliseconds, so that text order is time order.
const Migrare Versiunea1{1,
                         {
                             "CREATE TABLE schema_registru (versiune INTEGER NOT NULL)",
                             "INSERT INTO schema_registru (versiune) VALUES (0)",
                             "CREATE TABLE grile ("
                             " amprenta TEXT PRIMARY KEY,"
                             " instantaneu TEXT NOT NULL,"
                             " inregistrata TEXT NOT NULL)",
                             "CREATE TABLE evaluari ("
                             " id TEXT PRIMARY KEY,"
                             " grila TEXT NOT NULL REFERENCES grile (amprenta),"
                             " versiune_curenta INTEGER NOT NULL,"
                             " creata TEXT NOT NULL)",
                             "CREATE TABLE versiuni ("
                             " evaluare TEXT NOT NULL REFERENCES evaluari (id) ON DELETE CASCADE,"
                             " versiune INTEGER NOT NULL,"
                             " curenta INTEGER NOT NULL,"
                             " stare INTEGER NOT NULL,"
                             " inceputa TEXT NOT NULL,"
                             " modificata TEXT NOT NULL,"
                             " nume TEXT NOT NULL,"
                             " prenume TEXT NOT NULL,"
                             " varsta TEXT NOT NULL,"
                             " adresa TEXT NOT NULL,"
                             " tip_handicap TEXT NOT NULL,"
                             " data_evaluarii TEXT NOT NULL,"
                             " evaluator TEXT NOT NULL,"
                             " functie_evaluator TEXT NOT NULL,"
                             " cheie_nume TEXT NOT NULL,"
                             " cheie_prenume TEXT NOT NULL,"
                             " cheie_cautare TEXT NOT NULL,"
                             " raspunsuri TEXT NOT NULL,"
                             " rezultate TEXT NOT NULL,"
                             " PRIMARY KEY (evaluare, versiune))",
                             "CREATE INDEX versiuni_lista ON versiuni (curenta, modificata, evaluare)",
                             "CREATE INDEX versiuni_neterminate ON versiuni (stare, curenta, modificata)",
                             "CREATE INDEX versiuni_persoana ON versiuni (cheie_nume, cheie_prenume)",
                             "CREATE TABLE documente ("
                             " evaluare TEXT NOT NULL,"
                             " versiune INTEGER NOT NULL,"
                             " tip INTEGER NOT NULL,"
                             " cale TEXT NOT NULL,"
                             " imprimanta TEXT NOT NULL,"
                             " momentul TEXT NOT NULL,"
                             " amprenta TEXT NOT NULL,"
                             " FOREIGN KEY (evaluare, versiune) REFERENCES versiuni (evaluare, versiune)"
                             " ON DELETE CASCADE)",
                             "CREATE INDEX documente_evaluare ON documente (evaluare, versiune)",
                         }};

// Version 2: what a computer has sent to the team register. trimiteri: each complete version
// sent (a version is sent once; a new version is sent as a row of its own). documente.trimis:
// the document was sent (one printed after its version was sent goes on its own). stergeri:
// on a computer, assessments deleted after they were sent, whose deletion is still to be
// sent; in the team register, the assessments deleted (the team's role may only read and add
// rows, so a deletion is a row of its own there).
const Migrare Versiunea2{2,
                         {
                             "CREATE TABLE trimiteri ("
                             " evaluare TEXT NOT NULL,"
                             " versiune INTEGER NOT NULL,"
                             " trimisa TEXT NOT NULL,"
                             " PRIMARY KEY (evaluare, versiune))",
                             "CREATE TABLE stergeri ("
                             " evaluare TEXT PRIMARY KEY,"
                             " stearsa TEXT NOT NULL)",
                             "ALTER TABLE documente ADD COLUMN trimis INTEGER NOT NULL DEFAULT 0",
                             "CREATE INDEX documente_netrimise ON documente (trimis, evaluare)",
                         }};

// Version 3: who sent each row to the team register (its server fills it from the login, never
// from what the sender says) and each version's content fingerprint there, against which a
// version sent again is compared. A computer's register leaves them empty.
const Migrare Versiunea3{3,
                         {
                             "ALTER TABLE evaluari ADD COLUMN expeditor TEXT NOT NULL DEFAULT ''",
                             "ALTER TABLE versiuni ADD COLUMN expeditor TEXT NOT NULL DEFAULT ''",
                             "ALTER TABLE versiuni ADD COLUMN amprenta TEXT NOT NULL DEFAULT ''",
                             "ALTER TABLE documente ADD COLUMN expeditor TEXT NOT NULL DEFAULT ''",
                             "ALTER TABLE stergeri ADD COLUMN expeditor TEXT NOT NULL DEFAULT ''",
                         }};

// Version 4: the journal of what was done to each assessment (RandJurnal.h): one chain per
// computer's register, named by that register's id, which a computer keeps in proprietati
// (under the key 'registru'). The team register gathers every computer's rows and stamps each
// with the moment it received it (primit; empty on a computer). A computer refuses to change
// or delete its rows (triggers of its own, made when it opens: see JurnalLocal).
const Migrare Versiunea4{4,
                         {
                             "CREATE TABLE jurnal ("
                             " registru TEXT NOT NULL,"
                             " nr INTEGER NOT NULL,"
                             " evaluare TEXT NOT NULL,"
                             " versiune INTEGER NOT NULL,"
                             " actiune TEXT NOT NULL,"
                             " cine TEXT NOT NULL,"
                             " momentul TEXT NOT NULL,"
                             " motiv TEXT NOT NULL DEFAULT '',"
                             " semnificatie TEXT NOT NULL DEFAULT '',"
                             " amprenta TEXT NOT NULL DEFAULT '',"
                             " cheie TEXT NOT NULL DEFAULT '',"
                             " anterior TEXT NOT NULL,"
                             " hash TEXT NOT NULL,"
                             " semnatura TEXT NOT NULL DEFAULT '',"
                             " primit TEXT,"
                             " PRIMARY KEY (registru, nr))",
                             "CREATE INDEX jurnal_evaluare ON jurnal (evaluare, versiune)",
                             "CREATE TABLE proprietati ("
                             " cheie TEXT PRIMARY KEY,"
                             " valoare TEXT NOT NULL)",
                         }};

// Version 5: a coordinator's requests to correct an assessment. On the team register they are
// written only by its server's functions (see SchemaEchipa); a computer keeps a copy of those
// on its own assessments, read when it reaches the server, so that they show offline, and in
// motiv_local the reason its evaluator typed when he started the correction (sent with the
// version that answers it). sectiuni: the letters of the sections concerned, comma-separated.
// stare: deschisa, corectata (versiune_raspuns, motiv_raspuns, corectata_la) or inchisa
// (inchisa_la, motiv_inchidere). expeditor: the login that sent the assessment, who alone
// (besides the coordinators) reads the request.
const Migrare Versiunea5{5,
                         {
                             "CREATE TABLE cereri_corectura ("
                             " id TEXT PRIMARY KEY,"
                             " evaluare TEXT NOT NULL,"
                             " versiune INTEGER NOT NULL,"
                             " comentariu TEXT NOT NULL,"
                             " sectiuni TEXT NOT NULL DEFAULT '',"
                             " autor TEXT NOT NULL,"
                             " expeditor TEXT NOT NULL DEFAULT '',"
                             " creata TEXT NOT NULL,"
                             " stare TEXT NOT NULL DEFAULT 'deschisa',"
                             " versiune_raspuns INTEGER,"
                             " motiv_raspuns TEXT NOT NULL DEFAULT '',"
                             " corectata_la TEXT NOT NULL DEFAULT '',"
                             " inchisa_la TEXT NOT NULL DEFAULT '',"
                             " motiv_inchidere TEXT NOT NULL DEFAULT '',"
                             " motiv_local TEXT NOT NULL DEFAULT '')",
                             "CREATE INDEX cereri_corectura_evaluare ON cereri_corectura (evaluare, stare)",
                             "CREATE INDEX cereri_corectura_expeditor ON cereri_corectura (expeditor, stare)",
                         }};

}  // namespace

const std::vector<Migrare>& Migrari() {
    static const std::vector<Migrare> migrari{Versiunea1, Versiunea2, Versiunea3, Versiunea4, Versiunea5};
    return migrari;
}

int VersiuneCurenta() { return Migrari().back().Versiune; }

int VersiuneaBazei(const QSqlDatabase& db) {
    if (!db.tables().contains(QStringLiteral("schema_registru"))) return 0;
    QSqlQuery q = SqlRegistru::Executa(db, "SELECT MAX(versiune) FROM schema_registru");
    return q.next() ? q.value(0).toInt() : 0;
}

void Migreaza(const QSqlDatabase& db, const char* inceputScriere, const char* blocareSchema) {
    for (const Migrare& m : Migrari()) {
        SqlRegistru::Tranzactie t(db, inceputScriere);
        if (blocareSchema) SqlRegistru::Executa(db, blocareSchema);
        if (VersiuneaBazei(db) >= m.Versiune) continue;
        for (const char* instructiune : m.Instructiuni) SqlRegistru::ExecutaDirect(db, instructiune);
        SqlRegistru::Executa(db, "UPDATE schema_registru SET versiune = ?", {m.Versiune});
        t.Confirma();
    }
}

void IndexeazaZilele(const QSqlDatabase& db) {
    static const std::string cheie = ColoaneVersiune::CheieZi("");
    SqlRegistru::Executa(db, SqlRegistru::TextSql{"CREATE INDEX IF NOT EXISTS versiuni_zi ON versiuni (curenta, ",
                                                  cheie.c_str(), " DESC, modificata DESC, evaluare DESC)"});
}

}  // namespace SchemaRegistru
