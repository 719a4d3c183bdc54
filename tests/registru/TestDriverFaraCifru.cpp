// The SQLCipher driver built against the plain SQLite library (this executable links it
// instead of SQLCipher): the library takes PRAGMA key without a word and would write the file
// in the clear, so the driver must refuse to open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"

// With a raw key, and with a passphrase (the plain library has no call that takes one).
TEST(DriverFaraCifru, SqliteSimpluEsteRefuzatInainteDeOriceScriere) {
    for (const bool cuParola : {false, true}) {
        AjutorRegistru::FolderTemporar dir;
        const std::filesystem::path cale = dir / "r.sqlite";
        const auto c = cuParola ? std::make_unique<ConexiuneCifrata::Conexiune>(
                                      cale, ConexiuneCifrata::Parola{QStringLiteral("o parola")})
                                : std::make_unique<ConexiuneCifrata::Conexiune>(cale, ConexiuneCifrata::Cheie(1));
        EXPECT_FALSE(c->Deschisa()) << cuParola;
        EXPECT_TRUE(c->Eroare().text().contains("nu cifreaza")) << c->Eroare().text().toStdString();
        EXPECT_TRUE(!std::filesystem::exists(cale) || std::filesystem::file_size(cale) == 0);
        EXPECT_FALSE(std::filesystem::exists(cale.string() + "-wal"));
    }
}
