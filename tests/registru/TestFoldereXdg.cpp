// The user's base folders: the variable when it holds an absolute path, else the default under
// the home folder; each folder reads its own variable only.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "registru/FoldereXdg.h"

using FoldereXdg::Folder;

namespace {

// Sets the environment for one case and puts back what was there.
class Mediu {
public:
    Mediu() {
        for (const char* nume : Nume) vechi_.push_back(qgetenv(nume));
        qputenv("HOME", "/acasa/ana");
    }
    ~Mediu() {
        for (std::size_t i = 0; i < std::size(Nume); ++i)
            vechi_[i].isNull() ? qunsetenv(Nume[i]) : qputenv(Nume[i], vechi_[i]);
    }
    static void Seteaza(const char* nume, const std::optional<const char*>& valoare) {
        valoare ? qputenv(nume, *valoare) : qunsetenv(nume);
    }

private:
    static constexpr const char* Nume[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    std::vector<QByteArray> vechi_;
};

TEST(FoldereXdg, VariabilaAbsolutaAltfelImplicitulDinAcasa) {
    const struct {
        Folder folder;
        std::optional<const char*> valoare;  // nothing: the variable is not set
        std::string cale;
        std::string asteptat;
    } cazuri[] = {
        {Folder::Configurare, std::nullopt, "", "/acasa/ana/.config"},
        {Folder::Configurare, "", "", "/acasa/ana/.config"},
        {Folder::Configurare, "relativ/config", "", "/acasa/ana/.config"},
        {Folder::Configurare, "/x/config/", "", "/x/config"},
        {Folder::Configurare, "/", "talvenor/talvenor.conf", "/talvenor/talvenor.conf"},
        {Folder::Date, std::nullopt, "", "/acasa/ana/.local/share"},
        {Folder::Date, "./date", "talvenor/registru.sqlite", "/acasa/ana/.local/share/talvenor/registru.sqlite"},
        {Folder::Date, "/x//date/../d", "talvenor/registru.sqlite", "/x/d/talvenor/registru.sqlite"},
    };
    for (const auto& caz : cazuri) {
        const Mediu mediu;
        const bool configurare = caz.folder == Folder::Configurare;
        Mediu::Seteaza(configurare ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME", caz.valoare);
        // The other folder's variable must not count.
        Mediu::Seteaza(configurare ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME", "/alt/folder");
        EXPECT_EQ(FoldereXdg::Cale(caz.folder, caz.cale), caz.asteptat)
            << (configurare ? "XDG_CONFIG_HOME=" : "XDG_DATA_HOME=") << caz.valoare.value_or("(nesetat)");
    }
}

}  // namespace
