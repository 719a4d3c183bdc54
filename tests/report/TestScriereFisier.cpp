// Writing the sheet: Windows-1252 bytes with Unicode escapes that a word processor reads
// back, a file replaced whole or not at all, and errors that name their cause.
#include <gtest/gtest.h>

#include <cstdlib>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "FisaDeTest.h"
#include "core/Erori.h"
#include "report/ScriereAtomica.h"
#include "report/SalvareFisaRTF.h"

using namespace SalvareFisaRTF;
using namespace FisaDeTest;
namespace fs = std::filesystem;

namespace {

class ScriereFisier : public ::testing::Test {
protected:
    void SetUp() override {
        fisa = Incarca({Sectiune("a. exemplu", {Intrebare("Intrebare", {"prima", "a doua"}, 1)}, 50.0f, 1, 2)});
        fisa.DatePersoana.Nume = "Popescu";
    }

    // Writes the sheet; DocumentRTF then holds the document it was built from.
    void GenereazaFisa(const std::string& cale, const std::string& separator) {
        DocumentRTF = SalvareFisaRTF::ConstruiesteFisa(fisa, separator);
        SalvareFisaRTF::GenereazaFisa(fisa, cale, separator);
    }
    void ConstruiesteFisa(const std::string& separator) {
        DocumentRTF = SalvareFisaRTF::ConstruiesteFisa(fisa, separator);
    }
    void ScrieFisier(const std::string& cale) { ScriereAtomica::ScrieFisier(cale, InOcteti1252(DocumentRTF)); }

    ::Fisa fisa;
    std::string DocumentRTF;
    FolderTemporar folder;
};

TEST_F(ScriereFisier, DiacriticeleRevinPrinProcesorulDeText) {
    auto& p = fisa.DatePersoana;
    p.Nume = "\xC8\x98tef\xC4\x83nescu";                      // Stefanescu with S comma and a breve
    p.Prenume = "\xC8\x9Aic\xC4\x83 \xC3\x8Enc\xC3\xA2ntat";  // Tica Incantat, T comma, I and a circumflex
    p.Adresa = "Bd. \xC8\x99i \xC8\x9B\xC4\x82\xC3\x82\xC3\x8E";
    fisa.Sectiuni[0].Titlu = "a. \xC3\xA9t\xC3\xA9";  // ete, accents
    GenereazaFisa(folder / "fisa.rtf", ",");

    std::string octeti = CitesteFisier(folder / "fisa.rtf");
    EXPECT_NE(octeti.find(R"( \u536?tef\u259?nescu \u538?ic\u259? )"
                          "\xCE"
                          "nc"
                          "\xE2"
                          "ntat"),
              std::string::npos);
    EXPECT_EQ(octeti.find("\xC8"), std::string::npos) << "UTF-8 bytes written as they stand";

    std::string text = TextCititDeAbiword(folder / "fisa.rtf");
    EXPECT_NE(text.find("Nume si prenume: \xC8\x98tef\xC4\x83nescu \xC8\x9Aic\xC4\x83 \xC3\x8Enc\xC3\xA2ntat"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Adresa: Bd. \xC8\x99i \xC8\x9B\xC4\x82\xC3\x82\xC3\x8E"), std::string::npos) << text;
    EXPECT_NE(text.find("A. \xC3\x89T\xC3\x89"), std::string::npos) << text;
}

TEST_F(ScriereFisier, DouaApeluriScriuFisiereIdentice) {
    GenereazaFisa(folder / "unu.rtf", ",");
    std::string document = DocumentRTF;
    GenereazaFisa(folder / "doi.rtf", ",");
    EXPECT_EQ(DocumentRTF, document);
    EXPECT_EQ(CitesteFisier(folder / "unu.rtf"), CitesteFisier(folder / "doi.rtf"));
    EXPECT_EQ(CitesteFisier(folder / "unu.rtf"), InOcteti1252(DocumentRTF));
}

TEST_F(ScriereFisier, DocumentulScurtInlocuiesteFisierulLung) {
    fs::path tinta = folder / "fisa.rtf";
    ScrieFisierTest(tinta, std::string(100000, 'x'));
    DocumentRTF = "{\\rtf1 scurt}";
    ScrieFisier(tinta);
    EXPECT_EQ(CitesteFisier(tinta), "{\\rtf1 scurt}");
    EXPECT_EQ(folder.Fisiere(), std::vector<std::string>{"fisa.rtf"});
}

// What the program writes holds a person's data: with the usual umask (022) a new file, and
// one written over a file that others could read, is the owner's alone.
TEST_F(ScriereFisier, FisierulScrisEsteDoarAlProprietarului) {
    const mode_t umaskVechi = umask(022);
    const struct {
        const char* nume;
        int modVechi;  // -1: no file there before
    } cazuri[] = {{"new file", -1}, {"readable by all", 0644}, {"writable by all", 0666}, {"group", 0640}};
    for (const auto& caz : cazuri) {
        const fs::path tinta = folder / "fisa.rtf";
        fs::remove(tinta);
        if (caz.modVechi >= 0) {
            ScrieFisierTest(tinta, "continut vechi");
            chmod(tinta.c_str(), static_cast<mode_t>(caz.modVechi));
        }
        GenereazaFisa(tinta, ",");
        EXPECT_EQ(fs::status(tinta).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << caz.nume;
    }
    umask(umaskVechi);
}

TEST_F(ScriereFisier, NumeleRelativSeScrieInFolderulCurent) {
    fs::path inainte = fs::current_path();
    fs::current_path(folder.Cale());
    GenereazaFisa("temp.rtf", ",");
    fs::current_path(inainte);
    EXPECT_EQ(CitesteFisier(folder / "temp.rtf"), InOcteti1252(DocumentRTF));
}

// A failed write raises the error the save dialog maps, names the file, leaves an
// existing file as it was and leaves no temporary file behind.
struct CazEsec {
    const char* nume;
    std::function<std::string(const FolderTemporar&)> pregateste;  // gives the target path
    int numar;
};

std::string CuFisierVechi(const FolderTemporar& f, const std::string& nume) {
    ScrieFisierTest(f / nume, "continut vechi");
    return (f / nume).string();
}

TEST_F(ScriereFisier, ScriereaEsuataLasaTotCaInainte) {
    const CazEsec cazuri[] = {
        {"missing folder", [](const FolderTemporar& f) { return (f / "nu-exista" / "fisa.rtf").string(); },
         Erori::CaleNegasita},
        {"a file where the folder should be",
         [](const FolderTemporar& f) { return CuFisierVechi(f, "vechi.rtf") + "/fisa.rtf"; }, Erori::CaleNegasita},
        {"read-only existing file",
         [](const FolderTemporar& f) {
             std::string cale = CuFisierVechi(f, "vechi.rtf");
             chmod(cale.c_str(), 0444);
             return cale;
         },
         Erori::EroareAccesCale},
        {"a folder in the way",
         [](const FolderTemporar& f) {
             fs::create_directory(f / "dosar.rtf");
             return (f / "dosar.rtf").string();
         },
         Erori::EroareAccesCale},
        {"path ending in a slash", [](const FolderTemporar& f) { return f.Cale().string() + "/"; },
         Erori::EroareAccesCale},
        {"name too long", [](const FolderTemporar& f) { return (f / std::string(300, 'n')).string(); },
         Erori::CaleNegasita},
        {"NUL in the name", [](const FolderTemporar& f) { return (f / "a").string() + std::string(1, '\0') + "b"; },
         Erori::CaleNegasita},
    };
    for (const auto& caz : cazuri) {
        FolderTemporar f;
        std::string cale = caz.pregateste(f);
        auto inainte = f.Fisiere();
        try {
            GenereazaFisa(cale, ",");
            ADD_FAILURE() << caz.nume << ": no error";
        } catch (const EroareRulare& e) {
            EXPECT_EQ(e.Numar(), caz.numar) << caz.nume << ": " << e.Detalii();
            EXPECT_NE(e.Detalii().find("nu a putut fi scris"), std::string::npos) << caz.nume;
        }
        EXPECT_EQ(f.Fisiere(), inainte) << caz.nume;
        if (fs::exists(f / "vechi.rtf")) {
            EXPECT_EQ(CitesteFisier(f / "vechi.rtf"), "continut vechi") << caz.nume;
        }
    }
}

TEST_F(ScriereFisier, DisculPlinLasaFisierulExistentNeatins) {
    fs::path tinta = folder / "fisa.rtf";
    ScrieFisierTest(tinta, "continut vechi");
    ConstruiesteFisa(",");
    ASSERT_GT(DocumentRTF.size(), 1000u);

    // The file size limit makes the write fail part way, as a full disk does.
    struct sigaction ignora {
    }, veche{};
    ignora.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignora, &veche);
    rlimit limita{}, limitaVeche{};
    getrlimit(RLIMIT_FSIZE, &limitaVeche);
    limita = limitaVeche;
    limita.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &limita);
    int numar = 0;
    std::string detalii;
    try {
        ScrieFisier(tinta);
    } catch (const EroareRulare& e) {
        numar = e.Numar();
        detalii = e.Detalii();
    }
    setrlimit(RLIMIT_FSIZE, &limitaVeche);
    sigaction(SIGXFSZ, &veche, nullptr);

    EXPECT_EQ(numar, Erori::DiscPlin) << detalii;
    EXPECT_NE(detalii.find("discul este plin"), std::string::npos) << detalii;
    EXPECT_EQ(CitesteFisier(tinta), "continut vechi");
    EXPECT_EQ(folder.Fisiere(), std::vector<std::string>{"fisa.rtf"});
}

// What is under a folder, link or file, with a file's bytes and a link's target: what a
// victim of a write that went astray would see changed.
std::map<std::string, std::string> Intrari(const fs::path& folder) {
    std::map<std::string, std::string> intrari;
    for (const auto& intrare : fs::recursive_directory_iterator(folder)) {
        const fs::path& p = intrare.path();
        if (intrare.is_symlink())
            intrari[p.string()] = "-> " + fs::read_symlink(p).string();
        else if (intrare.is_regular_file())
            intrari[p.string()] = CitesteFisier(p);
        else
            intrari[p.string()] = "folder";
    }
    return intrari;
}

// A shared folder as /tmp (everyone writes, only owners delete) holding a link that another
// user planted there, pointing at what it names; the link is given to nobody when the test
// runs as the superuser.
fs::path LegaturaPlantata(const fs::path& folder, const fs::path& tinta) {
    fs::create_directory(folder / "comun");
    chmod((folder / "comun").c_str(), 01777);
    const fs::path legatura = folder / "comun" / "plantat.rtf";
    fs::create_symlink(tinta, legatura);
    if (geteuid() == 0) {
        EXPECT_EQ(lchown(legatura.c_str(), 65534, 65534), 0);
    }
    return legatura;
}

// Where a write may land. A target that is a symbolic link is refused whoever made it: the
// chain it starts may pass through a link planted in a shared folder, and the file at its
// end (here victima.rtf) would be replaced. A link in the folder part, the user's own to the
// user's own folder, is an ordinary place to save in and is written through: the kernel
// checks a folder link as it resolves it.
TEST_F(ScriereFisier, TintaCareEsteOLegaturaEsteRefuzata) {
    const struct {
        const char* nume;
        std::function<fs::path(const fs::path&)> pregateste;  // gives the path written to
        const char* scris;  // where the bytes land (under the folder), or nullptr: refused
    } cazuri[] = {
        {"a link to the victim's file",
         [](const fs::path& f) {
             fs::create_symlink(f / "victima.rtf", f / "fisa.rtf");
             return f / "fisa.rtf";
         },
         nullptr},
        {"the user's link to a link planted in a shared folder",
         [](const fs::path& f) {
             fs::create_symlink(LegaturaPlantata(f, f / "victima.rtf"), f / "fisa.rtf");
             return f / "fisa.rtf";
         },
         nullptr},
        {"a link planted in a shared folder, named directly",
         [](const fs::path& f) { return LegaturaPlantata(f, f / "victima.rtf"); }, nullptr},
        {"a link to nothing yet",
         [](const fs::path& f) {
             fs::create_symlink(f / "nou.rtf", f / "fisa.rtf");
             return f / "fisa.rtf";
         },
         nullptr},
        {"a link to a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "dosar");
             fs::create_symlink(f / "dosar", f / "fisa.rtf");
             return f / "fisa.rtf";
         },
         nullptr},
        {"a folder reached through the user's own link",
         [](const fs::path& f) {
             fs::create_directory(f / "real");
             fs::create_directory_symlink(f / "real", f / "prin-legatura");
             return f / "prin-legatura" / "fisa.rtf";
         },
         "real/fisa.rtf"},
        {"a plain file",
         [](const fs::path& f) {
             ScrieFisierTest(f / "fisa.rtf", "fisa veche");
             return f / "fisa.rtf";
         },
         "fisa.rtf"},
    };
    for (const auto& caz : cazuri) {
        FolderTemporar f;
        ScrieFisierTest(f / "victima.rtf", "continut vechi");
        const fs::path cale = caz.pregateste(f.Cale());
        auto asteptat = Intrari(f.Cale());
        try {
            ScriereAtomica::ScrieFisier(cale, "continut nou");
            EXPECT_TRUE(caz.scris) << caz.nume << ": written";
        } catch (const EroareRulare& e) {
            EXPECT_FALSE(caz.scris) << caz.nume << ": " << e.Detalii();
            EXPECT_EQ(e.Numar(), Erori::EroareAccesCale) << caz.nume;
            EXPECT_EQ(e.Detalii(), "Fisierul '" + cale.string() + "' nu a putut fi scris: este o legatura simbolica.")
                << caz.nume;
        }
        if (caz.scris) asteptat[(f / caz.scris).string()] = "continut nou";
        EXPECT_EQ(Intrari(f.Cale()), asteptat) << caz.nume;
    }
}

// A writer of several files (the statistics export) asks before writing the first: the same
// refusals as the write itself, nothing written.
TEST_F(ScriereFisier, VerificareaTinteiRefuzaCaScrierea) {
    ScrieFisierTest(folder / "victima.rtf", "continut vechi");
    fs::create_symlink(folder / "victima.rtf", folder / "legatura.rtf");
    ScrieFisierTest(folder / "protejat.rtf", "continut vechi");
    chmod((folder / "protejat.rtf").c_str(), 0444);
    const auto inainte = Intrari(folder.Cale());
    const struct {
        const char* nume;
        int numar;  // 0: may be written
    } cazuri[] = {{"legatura.rtf", Erori::EroareAccesCale},
                  {"protejat.rtf", Erori::EroareAccesCale},
                  {"nu-exista/fisa.rtf", Erori::CaleNegasita},
                  {"victima.rtf", 0},
                  {"nou.rtf", 0}};
    for (const auto& caz : cazuri) {
        int numar = 0;
        try {
            ScriereAtomica::VerificaTinta(folder / caz.nume);
        } catch (const EroareRulare& e) {
            numar = e.Numar();
        }
        EXPECT_EQ(numar, caz.numar) << caz.nume;
    }
    EXPECT_EQ(Intrari(folder.Cale()), inainte);
}

// A file another writer made (a lock file) is narrowed to its owner, but never through a link.
TEST_F(ScriereFisier, FaPrivatNuUrmeazaLegaturi) {
    ScrieFisierTest(folder / "victima", "continut vechi");
    chmod((folder / "victima").c_str(), 0644);
    fs::create_symlink(folder / "victima", folder / "legatura.lock");
    ScrieFisierTest(folder / "fisier.lock", "123");
    chmod((folder / "fisier.lock").c_str(), 0644);

    EXPECT_FALSE(ScriereAtomica::FaPrivat(folder / "legatura.lock"));
    EXPECT_TRUE(ScriereAtomica::FaPrivat(folder / "fisier.lock"));
    EXPECT_EQ(fs::status(folder / "victima").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(fs::status(folder / "fisier.lock").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// The superuser writes in any folder, so under root the write runs as nobody; whatever
// happens, the destructor gives the process its own identity back.
class CaUtilizatorObisnuit {
public:
    CaUtilizatorObisnuit() {
        if (geteuid() != 0) return;
        if (setegid(65534) != 0) return;
        if (seteuid(65534) != 0) {
            setegid(0);
            return;
        }
        schimbat_ = true;
    }
    ~CaUtilizatorObisnuit() {
        if (!schimbat_) return;
        if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
    }
    CaUtilizatorObisnuit(const CaUtilizatorObisnuit&) = delete;
    CaUtilizatorObisnuit& operator=(const CaUtilizatorObisnuit&) = delete;
    // Whether the process now runs as someone who cannot write everywhere.
    bool Obisnuit() const { return geteuid() != 0; }

private:
    bool schimbat_ = false;
};

TEST_F(ScriereFisier, FolderFaraDreptDeScriere) {
    fs::path dosar = folder / "protejat";
    fs::create_directory(dosar);
    ScrieFisierTest(dosar / "fisa.rtf", "continut vechi");
    chmod(dosar.c_str(), 0555);
    // Another user has to reach the folder to be refused in it.
    chmod(folder.Cale().c_str(), 0755);
    {
        CaUtilizatorObisnuit utilizator;
        ASSERT_TRUE(utilizator.Obisnuit()) << "cannot leave the superuser's identity";
        try {
            GenereazaFisa(dosar / "fisa.rtf", ",");
            ADD_FAILURE() << "no error";
        } catch (const EroareRulare& e) {
            EXPECT_EQ(e.Numar(), Erori::EroareAccesCale) << e.Detalii();
        }
    }
    chmod(dosar.c_str(), 0755);
    EXPECT_EQ(CitesteFisier(dosar / "fisa.rtf"), "continut vechi");
}

}  // namespace
