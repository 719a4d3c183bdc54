// Where the program's shipped files are looked for: beside the executable first, then in
// share/talvenor/ beside its bin/ folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DateProgram.h"

namespace fs = std::filesystem;

namespace {

// One parameter row: the executable's folder and the candidate paths expected for resa.dat, in
// search order.
struct CazLocuri {
    const char* folder;
    std::vector<std::string> locuri;
};

class Locuri : public ::testing::TestWithParam<CazLocuri> {};

// The installed candidate replaces the folder's last component with share/talvenor/, whatever that
// component is named, as the Talvenor row shows. From "/" it stays at the root instead of climbing
// with "..".
TEST_P(Locuri, AlaturiApoiFolderulInstalatFaraPuncte) {
    EXPECT_EQ(DateProgram::Locuri(GetParam().folder, "resa.dat"), GetParam().locuri);
}

INSTANTIATE_TEST_SUITE_P(
    Foldere, Locuri,
    ::testing::Values(
        CazLocuri{"/usr/bin/", {"/usr/bin/resa.dat", "/usr/share/talvenor/resa.dat"}},
        CazLocuri{"/opt/talvenor/bin/", {"/opt/talvenor/bin/resa.dat", "/opt/talvenor/share/talvenor/resa.dat"}},
        CazLocuri{"/home/ana/Talvenor/", {"/home/ana/Talvenor/resa.dat", "/home/ana/share/talvenor/resa.dat"}},
        CazLocuri{"/", {"/resa.dat", "/share/talvenor/resa.dat"}}));

// A program folder bin/ in a fresh temporary tree, with share/talvenor/ beside it.
class Cauta : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time apart.
    // remove_all clears anything left over from an earlier run before bin/ and share/talvenor/ are
    // made.
    Cauta() : radacina_(fs::temp_directory_path() / ("talvenor_cauta_" + std::to_string(::getpid()))) {
        fs::remove_all(radacina_);
        fs::create_directories(radacina_ / "bin");
        fs::create_directories(radacina_ / "share" / "talvenor");
    }
    ~Cauta() override { fs::remove_all(radacina_); }

    // The trailing slash matches the parameter table, where every folder passed to Locuri ends in
    // '/'.
    std::string Bin() const { return (radacina_ / "bin").string() + "/"; }
    std::string Alaturi() const { return Bin() + "resa.dat"; }
    std::string Instalat() const { return (radacina_ / "share" / "talvenor" / "resa.dat").string(); }
    // The file only has to exist; its single character is never read by these tests.
    static void Scrie(const std::string& cale) { std::ofstream(cale) << "x"; }

    fs::path radacina_;
};

TEST_F(Cauta, FisierulDeLangaProgramAreIntaietate) {
    Scrie(Alaturi());
    Scrie(Instalat());
    EXPECT_EQ(DateProgram::Cauta(DateProgram::Locuri(Bin(), "resa.dat")), Alaturi());
}

TEST_F(Cauta, FaraFisierAlaturiIlIaPeCelInstalat) {
    Scrie(Instalat());
    EXPECT_EQ(DateProgram::Cauta(DateProgram::Locuri(Bin(), "resa.dat")), Instalat());
}

// With neither candidate present, Cauta returns the first candidate rather than an empty string.
TEST_F(Cauta, NicaieriDaLoculDeLangaProgram) {
    EXPECT_EQ(DateProgram::Cauta(DateProgram::Locuri(Bin(), "resa.dat")), Alaturi());
}

// The test binary must be named test_core for this check, and the folder must end in '/' so file
// names can be appended directly.
TEST(DateProgram, FolderulExecutabiluluiEsteAlTestului) {
    const std::string folder = DateProgram::FolderExecutabil();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder + "test_core")) << folder;
}

}  // namespace
