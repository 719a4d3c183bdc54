// The files of the register and around it: a register path another user could have prepared
// is refused and left as it was; every file the register writes is the owner's alone, whatever
// the umask; a register that may only be read leaves nothing beside it; the sheets saved from
// an assessment are found while they still hold what was saved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"
#include "registru/birou/ExportCsv.h"
#include "registru/birou/ExportStatistica.h"
#include "registru/local/FiseSalvate.h"
#include "registru/local/Registru.h"

using namespace AjutorRegistru;
namespace fs = std::filesystem;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

std::set<std::string> Nume(const fs::path& folder) {
    std::set<std::string> nume;
    for (const auto& intrare : fs::directory_iterator(folder)) nume.insert(intrare.path().filename().string());
    return nume;
}

struct Stare {
    std::string continut;
    unsigned mod = 0;
    uid_t proprietar = 0;
};

Stare StareaLui(const fs::path& cale) {
    struct stat st {};
    ::stat(cale.c_str(), &st);
    return {CitesteFisier(cale), st.st_mode & 07777u, st.st_uid};
}

// Each case prepares a folder and names the register path in it; the register is refused, the
// file it names (or the link's target) stays as it was and no file is added beside it.
struct CazRefuz {
    const char* nume;
    bool doarRoot;  // only the superuser can give a file to another user
    std::function<fs::path(const fs::path&)> pregateste;
    const char* cauza;
};

fs::path Vechi(const fs::path& cale, unsigned mod) {
    ScrieFisier(cale, "registrul altcuiva");
    ::chmod(cale.c_str(), mod);
    return cale;
}

// A file planted beside the register in a shared folder with the sticky bit (as /tmp), where
// the register itself is the user's: a link to the victim's file, or a file of another user.
fs::path Plantat(const fs::path& f, const char* sufix, bool legatura) {
    fs::create_directory(f / "comun");
    ::chmod((f / "comun").c_str(), 01777);
    const fs::path registru = Vechi(f / "comun" / "registru.sqlite", 0600);
    const fs::path plantat = registru.string() + sufix;
    if (legatura) {
        Vechi(f / "tinta", 0600);
        fs::create_symlink(f / "tinta", plantat);
    } else {
        Vechi(plantat, 0644);
        EXPECT_EQ(::chown(plantat.c_str(), AltUtilizator, AltUtilizator), 0);
    }
    return registru;
}

TEST(CaleRegistru, CaleaPregatitaDeAltcinevaEsteRefuzata) {
    const CazRefuz cazuri[] = {
        {"a link to a file", false,
         [](const fs::path& f) {
             Vechi(f / "tinta.sqlite", 0600);
             fs::create_symlink(f / "tinta.sqlite", f / "registru.sqlite");
             return f / "registru.sqlite";
         },
         "legatura simbolica"},
        {"a link to nothing yet", false,
         [](const fs::path& f) {
             fs::create_symlink(f / "tinta.sqlite", f / "registru.sqlite");
             return f / "registru.sqlite";
         },
         "legatura simbolica"},
        {"another user's file open to all", true,
         [](const fs::path& f) {
             Vechi(f / "registru.sqlite", 0666);
             EXPECT_EQ(::chown((f / "registru.sqlite").c_str(), AltUtilizator, AltUtilizator), 0);
             return f / "registru.sqlite";
         },
         "altui utilizator"},
        {"a folder everyone may write in, without the sticky bit", false,
         [](const fs::path& f) {
             fs::create_directory(f / "comun");
             ::chmod((f / "comun").c_str(), 0777);
             Vechi(f / "comun" / "registru.sqlite", 0600);
             return f / "comun" / "registru.sqlite";
         },
         "pot scrie si alti utilizatori"},
        {"a new register in a folder everyone may write in", false,
         [](const fs::path& f) {
             fs::create_directory(f / "comun");
             ::chmod((f / "comun").c_str(), 0777);
             return f / "comun" / "registru.sqlite";
         },
         "pot scrie si alti utilizatori"},
        {"another user's folder", true,
         [](const fs::path& f) {
             fs::create_directory(f / "strain");
             EXPECT_EQ(::chown((f / "strain").c_str(), AltUtilizator, AltUtilizator), 0);
             Vechi(f / "strain" / "registru.sqlite", 0600);
             return f / "strain" / "registru.sqlite";
         },
         "altui utilizator"},
        {"a journal file that is a link", false,
         [](const fs::path& f) {
             Vechi(f / "tinta", 0600);
             fs::create_symlink(f / "tinta", f / "registru.sqlite-wal");
             return f / "registru.sqlite";
         },
         "legatura simbolica"},
        {"a rollback journal that is a link", false,
         [](const fs::path& f) { return Plantat(f, "-journal", true); }, "legatura simbolica"},
        {"a rollback journal that is a link to nothing yet", false,
         [](const fs::path& f) {
             fs::create_symlink(f / "tinta", f / "registru.sqlite-journal");
             return f / "registru.sqlite";
         },
         "legatura simbolica"},
        {"another user's rollback journal beside the user's register", true,
         [](const fs::path& f) { return Plantat(f, "-journal", false); }, "altui utilizator"},
        {"another user's write-ahead journal beside the user's register", true,
         [](const fs::path& f) { return Plantat(f, "-wal", false); }, "altui utilizator"},
        {"a shared-memory file that is a link", false, [](const fs::path& f) { return Plantat(f, "-shm", true); },
         "legatura simbolica"},
    };
    for (const CazRefuz& caz : cazuri) {
        if (caz.doarRoot && ::geteuid() != 0) continue;
        FolderTemporar folder;
        const fs::path cale = caz.pregateste(folder.Cale());
        std::map<std::string, Stare> inainte;
        for (const auto& intrare : fs::recursive_directory_iterator(folder.Cale()))
            if (fs::is_regular_file(intrare.symlink_status())) inainte[intrare.path()] = StareaLui(intrare.path());

        const auto d = Registru::Deschide(cale.string());
        EXPECT_FALSE(d.Registrul) << caz.nume;
        EXPECT_TRUE(Contine(d.Mesaj, caz.cauza)) << caz.nume << ": " << d.Mesaj;
        EXPECT_TRUE(Contine(d.Mesaj, "registrul nu este folosit")) << caz.nume << ": " << d.Mesaj;

        std::map<std::string, Stare> dupa;
        for (const auto& intrare : fs::recursive_directory_iterator(folder.Cale()))
            if (fs::is_regular_file(intrare.symlink_status())) dupa[intrare.path()] = StareaLui(intrare.path());
        ASSERT_EQ(dupa.size(), inainte.size()) << caz.nume << ": a file was added";
        for (const auto& [fisier, stare] : inainte) {
            EXPECT_EQ(dupa[fisier].continut, stare.continut) << caz.nume << ": " << fisier;
            EXPECT_EQ(dupa[fisier].mod, stare.mod) << caz.nume << ": " << fisier;
            EXPECT_EQ(dupa[fisier].proprietar, stare.proprietar) << caz.nume << ": " << fisier;
        }
    }
}

// What stays allowed: a shared folder with the sticky bit (as /tmp) holding the user's own file,
// and a folder reached through a link.
TEST(CaleRegistru, FolderComunCuStickySiFolderPrinLegatura) {
    FolderTemporar folder;
    fs::create_directory(folder / "comun");
    ::chmod((folder / "comun").c_str(), 01777);
    fs::create_directory(folder / "real");
    fs::create_directory_symlink(folder / "real", folder / "prin-legatura");
    for (const fs::path& cale : {folder / "comun" / "registru.sqlite", folder / "prin-legatura" / "registru.sqlite"}) {
        auto d = Registru::Deschide(cale.string());
        ASSERT_TRUE(d.Registrul) << cale << ": " << d.Mesaj;
        EXPECT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), ""));
    }
    EXPECT_TRUE(fs::exists(folder / "real" / "registru.sqlite"));
}

// With the usual umask (022) every file the register and its export write is 0600, its folders
// 0700.
TEST(FisierePrivate, RegistrulJurnalulSiExportulSuntAleProprietarului) {
    Umask umask(022);
    FolderTemporar folder;
    const fs::path cale = folder / "date" / "talvenor" / "registru.sqlite";
    auto d = Registru::Deschide(cale.string());
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), ""));
    const auto scris = ExportCsv::Exporta(*d.Registrul, (folder / "export.csv").string(), ",");
    ASSERT_TRUE(scris) << scris.Mesaj();
    EXPECT_EQ(Mod(folder / "date"), 0700u);
    EXPECT_EQ(Mod(folder / "date" / "talvenor"), 0700u);
    for (const fs::path& f :
         {cale, fs::path(cale.string() + "-wal"), fs::path(cale.string() + "-shm"), folder / "export.csv"}) {
        ASSERT_TRUE(fs::exists(f)) << f;
        EXPECT_EQ(Mod(f), 0600u) << f;
    }
    // An export written over an older one that others could read.
    ::chmod((folder / "export.csv").c_str(), 0644);
    const auto dinNou = ExportCsv::Exporta(*d.Registrul, (folder / "export.csv").string(), ",");
    ASSERT_TRUE(dinNou) << dinNou.Mesaj();
    EXPECT_EQ(Mod(folder / "export.csv"), 0600u);
}

// An export whose target is a symbolic link is refused whoever made the link: the user's own
// link may lead on to one planted in a shared folder (as /tmp), and the file at the end of the
// chain would be replaced. A statistics folder with one of its names a link is refused before
// any of its files is written.
TEST(ExportPrinLegatura, ExportulNuUrmeazaLegaturaSiNuScrieNimic) {
    const struct {
        const char* nume;
        bool statistica;  // the statistics folder export, else the CSV export
        // Prepares the case beside the victim's file and gives the path exported to.
        std::function<fs::path(const fs::path&)> pregateste;
    } cazuri[] = {
        {"the user's link to a link planted in a shared folder", false,
         [](const fs::path& f) {
             fs::create_directory(f / "comun");
             ::chmod((f / "comun").c_str(), 01777);
             fs::create_symlink(f / "victima.csv", f / "comun" / "export.csv");
             if (::geteuid() == 0) {
                 EXPECT_EQ(::lchown((f / "comun" / "export.csv").c_str(), AltUtilizator, AltUtilizator), 0);
             }
             fs::create_symlink(f / "comun" / "export.csv", f / "export.csv");
             return f / "export.csv";
         }},
        {"a link to the victim's file", false,
         [](const fs::path& f) {
             fs::create_symlink(f / "victima.csv", f / "export.csv");
             return f / "export.csv";
         }},
        {"a statistics folder with a link among its names", true,
         [](const fs::path& f) {
             fs::create_directory(f / "statistica");
             fs::create_symlink(f / "victima.csv", f / "statistica" / ExportStatistica::FisierLat);
             return f / "statistica";
         }},
    };
    for (const auto& caz : cazuri) {
        FolderTemporar folder;
        auto d = Registru::Deschide((folder / "date" / "registru.sqlite").string());
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), ""));
        ScrieFisier(folder / "victima.csv", "datele victimei");
        const fs::path cale = caz.pregateste(folder.Cale());
        const fs::path dosar = caz.statistica ? cale : cale.parent_path();
        const std::set<std::string> inainte = Nume(dosar);

        const Rezultat<void> scris = caz.statistica ? ExportStatistica::Exporta(*d.Registrul, cale.string(), {})
                                                    : ExportCsv::Exporta(*d.Registrul, cale.string(), ",");
        const std::string& mesaj = scris.Mesaj();
        EXPECT_FALSE(scris) << caz.nume;
        EXPECT_TRUE(Contine(mesaj, "Exportul nu a putut fi scris")) << caz.nume << ": " << mesaj;
        EXPECT_TRUE(Contine(mesaj, "este o legatura simbolica")) << caz.nume << ": " << mesaj;
        EXPECT_EQ(CitesteFisier(folder / "victima.csv"), "datele victimei") << caz.nume;
        EXPECT_EQ(Nume(dosar), inainte) << caz.nume;
    }
}

// Reading a register the user may not write (here 0400, read as another user: the superuser
// may write any file) leaves no journal file behind, and what it holds is read; in the clear and
// sealed with a key.
TEST(RegistruDoarCitire, FisierulProtejatLaScriereNuLasaNimicInUrma) {
    for (const bool sigilat : {false, true}) {
        SCOPED_TRACE(sigilat ? "sigilat" : "necifrat");
        Registru::Optiuni optiuni;
        if (sigilat) optiuni.Secret = ConexiuneCifrata::Secret(1);
        FolderTemporar folder;
        const fs::path dosar = folder / "al-lui";
        const fs::path cale = dosar / "registru.sqlite";
        {
            auto d = Registru::Deschide(cale.string(), optiuni);
            ASSERT_TRUE(d.Registrul) << d.Mesaj;
            ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), ""));
        }
        ::chmod(cale.c_str(), 0400);
        const bool root = ::geteuid() == 0;
        if (root) {
            ::chmod(folder.Cale().c_str(), 0755);
            ASSERT_EQ(::chown(dosar.c_str(), AltUtilizator, AltUtilizator), 0);
            ASSERT_EQ(::chown(cale.c_str(), AltUtilizator, AltUtilizator), 0);
            ASSERT_EQ(::setegid(AltUtilizator), 0);
            ASSERT_EQ(::seteuid(AltUtilizator), 0);
        }
        const std::set<std::string> inainte = Nume(dosar);
        std::optional<std::vector<RezumatEvaluare>> citite;
        {
            auto d = Registru::Deschide(cale.string(), optiuni);
            if (d.Registrul) {
                citite = d.Registrul->Cauta("", 10);
                EXPECT_FALSE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Nou", "X"), ""));
            }
        }
        const std::set<std::string> dupa = Nume(dosar);
        if (root && (::seteuid(0) != 0 || ::setegid(0) != 0)) std::abort();
        ASSERT_TRUE(citite.has_value());
        ASSERT_EQ(citite->size(), 1u);
        EXPECT_EQ((*citite)[0].Persoana.Nume, "Pop");
        EXPECT_EQ(dupa, inainte);
        EXPECT_EQ(Mod(cale), 0400u);
    }
}

// The sheets saved from an assessment: those still on disk as saved, each once; not one
// printed, deleted, or replaced since by other bytes.
TEST(FiseSalvate, DoarCeleRamasePeDiscCaLaSalvare) {
    FolderTemporar folder;
    auto d = Registru::Deschide((folder / "registru.sqlite").string());
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    Registru& registru = *d.Registrul;
    const std::string id = *registru.InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), "");
    const std::string alta = *registru.InregistreazaFisaCompleta(FisaCompleta("Alt", "Om"), "");
    const auto salveaza = [&](const std::string& care, const fs::path& cale, const std::string& octeti) {
        ScrieFisier(cale, octeti);
        ASSERT_TRUE(registru.InregistreazaSalvare(care, cale.string(), octeti));
    };
    salveaza(id, folder / "unu.rtf", "{\\rtf1 unu}");
    salveaza(id, folder / "doi.rtf", "{\\rtf1 doi}");
    salveaza(id, folder / "unu.rtf", "{\\rtf1 unu, a doua oara}");
    salveaza(id, folder / "stearsa.rtf", "{\\rtf1 stearsa}");
    fs::remove(folder / "stearsa.rtf");
    salveaza(id, folder / "inlocuita.rtf", "{\\rtf1 a lui}");
    salveaza(alta, folder / "inlocuita.rtf", "{\\rtf1 a altcuiva}");
    ASSERT_TRUE(registru.InregistreazaTiparire(id, "PDF"));

    const auto fise = FiseSalvate::Ale(registru, id);
    ASSERT_TRUE(fise.has_value()) << registru.UltimaEroare();
    EXPECT_EQ(*fise, (std::vector<std::string>{(folder / "unu.rtf").string(), (folder / "doi.rtf").string()}));
    EXPECT_EQ(*FiseSalvate::Ale(registru, alta), std::vector<std::string>{(folder / "inlocuita.rtf").string()});

    EXPECT_TRUE(FiseSalvate::Sterge(*fise).empty());
    EXPECT_FALSE(fs::exists(folder / "unu.rtf"));
    EXPECT_FALSE(fs::exists(folder / "doi.rtf"));
    EXPECT_TRUE(fs::exists(folder / "inlocuita.rtf"));
}

}  // namespace
