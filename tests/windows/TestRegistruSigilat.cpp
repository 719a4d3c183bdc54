// This computer's register is sealed from the program's start: after a session that saved,
// printed and exported, no name typed is in the register's files; with no keyring the password
// window asks for a new password, then for it again at the next start (a wrong one asked again),
// and at no moment of the run does the folder hold a register in the clear (watched with inotify
// on a thread of its own, every file's head read at each event); a register an older version
// wrote in the clear is sealed only when the user says yes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <fcntl.h>

#include <atomic>
#include <map>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FixturaFerestre.h"
#include "SesiuneaTestului.h"
#include "registru/local/Registru.h"
#include "registru/local/SigilareRegistru.h"
#include "report/SalvareFisaRTF.h"
#include "report/ScriereAtomica.h"
#include "windows/FunctiiGenerale.h"
#include "windows/JurnalFisa.h"
#include "windows/RegistruProgram.h"
#include "windows/Sesiune.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmParola.h"
#include "windows/frmRegistru.h"

namespace fs = std::filesystem;

namespace {

const QString ParolaNoua = QStringLiteral("Parola-Registrului-7");

QByteArray Citeste(const QString& cale) {
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Watches a folder while it lives: at every event, every file's first 16 bytes are read; a file
// that starts as an SQLite database in the clear is recorded by name. Each file is opened as soon
// as it appears and held open, so that one removed soon after is still read through its inode.
class PazaFolder {
public:
    explicit PazaFolder(const std::string& folder) : folder_(folder) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
        fir_ = std::thread([this] { Pazeste(); });
    }
    ~PazaFolder() {
        opreste_ = true;
        fir_.join();
        if (fd_ >= 0) ::close(fd_);
        for (const auto& [nume, fd] : deschise_) ::close(fd);
    }
    bool Pornita() const { return fd_ >= 0; }
    int Evenimente() const { return evenimente_; }
    const std::vector<std::string>& InClar() const { return inClar_; }

private:
    void Pazeste() {
        char tampon[4096];
        while (!opreste_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            for (ssize_t n; (n = ::read(fd_, tampon, sizeof tampon)) > 0;) {
                ++evenimente_;
                Deschide(tampon, n);
                VerificaFisierele();
            }
        }
    }
    // Every file the events name, opened once.
    void Deschide(const char* tampon, ssize_t n) {
        for (ssize_t i = 0; i < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
            i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (e->len == 0 || deschise_.count(e->name)) continue;
            const int fd = ::open((folder_ + "/" + e->name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd >= 0) deschise_[e->name] = fd;
        }
    }
    void VerificaFisierele() {
        std::error_code eroare;
        for (const fs::directory_entry& f : fs::directory_iterator(folder_, eroare)) {
            const std::string nume = f.path().filename().string();
            if (deschise_.count(nume)) continue;
            const int fd = ::open(f.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd >= 0) deschise_[nume] = fd;
        }
        for (const auto& [nume, fd] : deschise_) {
            char antet[16] = {};
            if (::pread(fd, antet, sizeof antet, 0) == 16 && std::memcmp(antet, "SQLite format 3", 16) == 0)
                inClar_.push_back(nume);
        }
    }

    std::string folder_;
    int fd_ = -1;
    std::atomic<bool> opreste_{false};
    std::atomic<int> evenimente_{0};
    std::map<std::string, int> deschise_;  // the files seen, held open
    std::vector<std::string> inClar_;       // read after the thread is joined
    std::thread fir_;
};

class RegistruSigilat : public FixturaFerestre {
protected:
    RegistruSigilat() { FolosesteRegistrul(true); }

    QString FolderDate() const { return dir_.path() + QStringLiteral("/date/talvenor"); }
    QString CaleRegistru() const { return FolderDate() + QStringLiteral("/registru.sqlite"); }

    // The register's file and its journals, as they are on the disk now.
    QByteArray FisiereleRegistrului() const {
        QByteArray tot;
        for (const char* sufix : {"", "-wal", "-shm", "-journal"})
            tot += Citeste(CaleRegistru() + QLatin1String(sufix));
        return tot;
    }

    // Ends the session as quitting does and starts a new one, its keyring as given.
    void Reporneste(CheiDeTest::Stare breloc) {
        FunctiiGenerale::InchideProgram(Sesiunea());
        Proceseaza();
        Sesiunea().Registrul().Opreste();
        SesiuneNoua();
        CheileTestului().stare = breloc;
        Porneste();
    }

    static frmParola* Parola() { return Ferestre::DacaExista<frmParola>(Sesiunea()); }

    static void Scrie(const QString& parola, bool repetata) {
        frmParola* f = Parola();
        ASSERT_TRUE(f);
        f->txtParola->setText(parola);
        if (repetata) f->txtRepeta->setText(parola);
        Apasa(f->imgOK);
    }

    // A register in the clear, as an older version left it, with one assessment.
    void PlanteazaNecifrat() {
        QDir().mkpath(FolderDate());
        QFile::setPermissions(FolderDate(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        auto d = Registru::Deschide(CaleRegistru().toStdString());
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        Fisa fisa;
        fisa.DatePersoana.Nume = "Vlahutescu";
        fisa.DatePersoana.Prenume = "Teodosia";
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(fisa, ""));
    }

    static std::vector<RezumatEvaluare> Toate() {
        Registru* r = Sesiunea().Registrul().Registrul();
        return r ? r->Cauta("", 100).value_or(std::vector<RezumatEvaluare>{}) : std::vector<RezumatEvaluare>{};
    }
};

TEST_F(RegistruSigilat, DupaSalvareTiparireSiExportNiciunNumeInFisiereleRegistrului) {
    Porneste();
    ASSERT_TRUE(Sesiunea().Registrul().Activ());
    EXPECT_EQ(CheileTestului().citiri, 1);  // the keyring asked once at start-up
    ConfirmaDate();
    CompleteazaToate();
    const std::string fisa = QFile::encodeName(dir_.path() + QStringLiteral("/Popescu Ion.rtf")).toStdString();
    const std::string octeti = SalvareFisaRTF::OctetiFisa(Sesiunea().FisaCurenta(), ",");
    ScriereAtomica::ScrieFisier(fisa, octeti);
    Sesiunea().Jurnalul().FisaSalvata(fisa, octeti);
    Sesiunea().Jurnalul().FisaTiparita(QStringLiteral("Imprimanta biroului"));
    qputenv("HOME", QFile::encodeName(dir_.path()));
    FunctiiGenerale::DeschideRegistrul(Sesiunea());
    Proceseaza();
    frmRegistru& r = Ferestre::Instanta<frmRegistru>(Sesiunea());
    r.tblEvaluari->setCurrentIndex(r.model->index(0, 0));
    Apasa(r.imgExport);
    Apasa(MB().imgX);

    EXPECT_EQ(SigilareRegistru::CeContine(CaleRegistru().toStdString()), SigilareRegistru::Continut::Sigilat);
    for (int faza = 0; faza < 2; ++faza) {  // open (the journal in use), then closed
        const QByteArray fisiere = FisiereleRegistrului();
        ASSERT_FALSE(fisiere.isEmpty());
        for (const char* nume : {"Popescu", "Ionescu Maria", "Str. Lunga", "Asistent social", "Popescu Ion.rtf",
                                 "Imprimanta biroului"})
            EXPECT_FALSE(fisiere.contains(nume)) << nume << " in faza " << faza;
        Sesiunea().Registrul().Opreste();
    }
}

TEST_F(RegistruSigilat, FaraBrelocParolaSeCereSiRegistrulNuEsteNiciodataInClar) {
    QDir().mkpath(FolderDate());
    QFile::setPermissions(FolderDate(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    PazaFolder paza(FolderDate().toStdString());
    ASSERT_TRUE(paza.Pornita());
    CheileTestului().stare = CheiDeTest::Stare::Absent;
    Porneste();

    // First start: a new password, the keyring's answer given as the reason.
    ASSERT_TRUE(Parola());
    EXPECT_EQ(Parola()->ModCurent(), frmParola::Mod::Creare);
    EXPECT_TRUE(Parola()->lblMotiv->text().contains(QStringLiteral("breloc"))) << Parola()->lblMotiv->text().toStdString();
    EXPECT_TRUE(Parola()->lblAvertisment->text().contains(QStringLiteral("fisierul de recuperare")));
    EXPECT_FALSE(Sesiunea().Registrul().Activ());
    Scrie(ParolaNoua, true);
    ASSERT_TRUE(Sesiunea().Registrul().Activ());
    EXPECT_FALSE(Parola());
    ConfirmaDate();
    CompleteazaToate();

    // Next start: the password again; a wrong one is asked again and changes nothing.
    Reporneste(CheiDeTest::Stare::Absent);
    ASSERT_TRUE(Parola());
    EXPECT_EQ(Parola()->ModCurent(), frmParola::Mod::Deschidere);
    const QByteArray inainte = FisiereleRegistrului();
    Scrie(QStringLiteral("nu-este-parola"), false);
    ASSERT_TRUE(Parola());
    EXPECT_FALSE(Parola()->lblEroare->text().isEmpty());
    EXPECT_FALSE(Sesiunea().Registrul().Activ());
    EXPECT_EQ(FisiereleRegistrului(), inainte);
    Scrie(ParolaNoua, false);
    ASSERT_TRUE(Sesiunea().Registrul().Activ());
    ASSERT_EQ(Toate().size(), 1u);
    EXPECT_EQ(Toate()[0].Persoana.Nume, "Popescu");
    Sesiunea().Registrul().Opreste();

    EXPECT_GT(paza.Evenimente(), 0);
    EXPECT_TRUE(paza.InClar().empty()) << paza.InClar().front();
}

// Giving up the password leaves the program going without the register, the file as it was.
TEST_F(RegistruSigilat, RenuntareaLaParolaLasaRegistrulOprit) {
    CheileTestului().stare = CheiDeTest::Stare::FaraIntrare;
    Porneste();
    ASSERT_TRUE(Sesiunea().Registrul().Activ());  // the key made in the keyring
    ConfirmaDate();
    Reporneste(CheiDeTest::Stare::Absent);
    const QByteArray inainte = FisiereleRegistrului();
    ASSERT_TRUE(Parola());
    Apasa(Parola()->imgRenunta);
    EXPECT_FALSE(Parola());
    EXPECT_FALSE(Sesiunea().Registrul().Activ());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB));  // the user chose it: nothing to say
    EXPECT_EQ(FisiereleRegistrului(), inainte);
}

TEST_F(RegistruSigilat, RegistrulNecifratLaPrimaPornire) {
    struct Caz {
        bool da;
        bool activ;
    };
    for (const Caz caz : {Caz{false, false}, Caz{true, true}}) {
        SCOPED_TRACE(caz.da);
        QDir(FolderDate()).removeRecursively();
        PlanteazaNecifrat();
        const QByteArray necifrat = Citeste(CaleRegistru());
        Reporneste(CheiDeTest::Stare::FaraIntrare);
        ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmIB));
        EXPECT_TRUE(IntrebareaInAsteptare().contains(QStringLiteral("necifrat")));
        EXPECT_TRUE(IntrebareaInAsteptare().contains(QStringLiteral("fisierul de recuperare")));
        Apasa(caz.da ? IB().imgDa : IB().imgNu);
        EXPECT_EQ(Sesiunea().Registrul().Activ(), caz.activ);
        if (caz.da) {
            EXPECT_EQ(SigilareRegistru::CeContine(CaleRegistru().toStdString()), SigilareRegistru::Continut::Sigilat);
            ASSERT_EQ(Toate().size(), 1u);
            EXPECT_EQ(Toate()[0].Persoana.Nume, "Vlahutescu");
            EXPECT_FALSE(FisiereleRegistrului().contains("Vlahutescu"));
        } else {
            EXPECT_EQ(Citeste(CaleRegistru()), necifrat);
        }
    }
}

}  // namespace
