// The error type, checked 16-bit arithmetic and checked indexing.
#include <string>

#include <gtest/gtest.h>

#include <cerrno>

#include "core/Erori.h"
#include "core/Numere16.h"
#include "core/TablouFix.h"

namespace {

// The classic runtime error numbers map to their usual names. An unlisted number such as 1234
// falls back to the generic application-defined text.
TEST(Erori, NumereleAuNumeleLorClasice) {
    const struct {
        int numar;
        const char* nume;
    } cazuri[] = {
        {6, "Overflow"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {53, "File not found"},
        {62, "Input past end of file"},
        {68, "Device unavailable"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {1234, "Application-defined error"},
    };
    for (const auto& caz : cazuri) EXPECT_STREQ(Erori::NumeEroare(caz.numar), caz.nume);
}

// what() joins number, name, ": " and the detail, then the byte offset in parentheses. With
// neither detail nor offset only the number and the name remain, and the offset reads -1.
TEST(Erori, MesajulDaNumarulDetaliileSiPozitia) {
    const EroareRulare e(62, "detalii", 17);
    EXPECT_EQ(e.Numar(), 62);
    EXPECT_EQ(e.Offset(), 17);
    EXPECT_EQ(std::string(e.what()), "62 Input past end of file: detalii (octetul 17)");
    EXPECT_EQ(std::string(EroareRulare(6).what()), "6 Overflow");
    EXPECT_EQ(EroareRulare(6).Offset(), -1);
}

// One table for every file operation: the folder dialogs, the sheet writer and the reader.
TEST(Erori, EroarileSistemuluiAuFiecareUnSingurNumar) {
    const struct {
        int eroare;
        int cod;
    } cazuri[] = {
        {0, 0},
        {EEXIST, Erori::EroareAccesCale},
        {EACCES, Erori::EroareAccesCale},
        {EPERM, Erori::EroareAccesCale},
        {EROFS, Erori::EroareAccesCale},
        {EISDIR, Erori::EroareAccesCale},
        {ENOENT, Erori::CaleNegasita},
        {ENOTDIR, Erori::CaleNegasita},
        {ENAMETOOLONG, Erori::CaleNegasita},
        {EINVAL, Erori::CaleNegasita},
        {EILSEQ, Erori::CaleNegasita},
        {ENOSPC, Erori::DiscPlin},
        {EDQUOT, Erori::DiscPlin},
        {EFBIG, Erori::DiscPlin},
        {EIO, Erori::EroareDispozitiv},
        {EMLINK, Erori::EroareInterna},
    };
    for (const auto& caz : cazuri) EXPECT_EQ(Erori::DinErrno(caz.eroare), caz.cod) << caz.eroare;
}

// The operations stay within the signed 16-bit range -32768..32767 and raise Overflow instead of
// wrapping: 327*100 = 32700 fits, while 328*100 = 32800 does not.
TEST(Numere16, DepasireInLocDeIntoarcereLaCapat) {
    EXPECT_EQ(Numere16::Aduna(32766, 1), 32767);
    EXPECT_EQ(Numere16::Scade(-32767, 1), -32768);
    EXPECT_EQ(Numere16::Inmulteste(327, 100), 32700);
    EXPECT_EQ(Numere16::Inmulteste(-327, 100), -32700);
    // Yields true only when the call throws EroareRulare carrying the Overflow number. A call that
    // returns normally gives false.
    const auto overflow = [](auto f) {
        try {
            f();
        } catch (const EroareRulare& e) {
            return e.Numar() == Erori::Overflow;
        }
        return false;
    };
    EXPECT_TRUE(overflow([] { Numere16::Aduna(32767, 1); }));
    EXPECT_TRUE(overflow([] { Numere16::Scade(-32768, 1); }));
    EXPECT_TRUE(overflow([] { Numere16::Inmulteste(328, 100); }));
    EXPECT_TRUE(overflow([] { Numere16::Inmulteste(-328, 100); }));
}

TEST(TablouFix, FiecareIndiceEsteVerificat) {
    TablouFix<int, 3> t;
    t[2] = 5;
    EXPECT_EQ(t[2], 5);
    // The three cases are one below the range, one past the last slot, and 1<<40. Narrowed to 32
    // bits, 1<<40 would be 0, a valid index, so that case catches an index narrowed before it is
    // checked.
    for (const long long i : {-1LL, 3LL, 1LL << 40}) {
        try {
            (void)t[i];
            ADD_FAILURE() << i;
        } catch (const EroareRulare& e) {
            EXPECT_EQ(e.Numar(), Erori::IndiceInAfaraLimitelor);
        }
    }
}

}  // namespace
