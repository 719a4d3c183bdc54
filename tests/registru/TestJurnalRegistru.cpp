// The register's journal and signatures as an attacker meets them: every action leaves its row,
// chained to the one before; a signed version cannot change without a correction that states its
// reason; and whatever is changed in the file afterwards -- an answer, a row taken out, the whole
// chain written again without the key, a signature moved to another version, a name put in
// place of the evaluator's -- is named by the check, at its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SemnaturaDeTest.h"
#include "registru/AmprentaSha256.h"
#include "registru/ColoaneVersiune.h"
#include "registru/VerificareJurnal.h"

using namespace AjutorRegistru;
using namespace SemnaturaDeTest;

namespace {

// Uses std::string::find, so an empty part always counts as found. The test below only asks about
// a forbidden part when that part is non-empty.
bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

// Keeps only each row's action, in journal order, so a whole sequence of steps can be compared as
// one vector.
std::vector<std::string> Actiuni(const std::vector<RandJurnal>& randuri) {
    std::vector<std::string> actiuni;
    for (const RandJurnal& r : randuri) actiuni.push_back(r.Actiune);
    return actiuni;
}

// When the check cannot read the journal, this returns the register's last error behind "ilizibil:
// " rather than dereferencing an empty result, so a failing assertion still prints why.
std::string Raport(Registru& r) {
    const auto raport = r.VerificaJurnalul();
    return raport ? VerificareJurnal::Text(*raport) : "ilizibil: " + r.UltimaEroare();
}

// Pins the version fingerprint of ten fixed columns to a known digest, so any change in how
// columns are joined or hashed fails here first.
TEST(AmprentaVersiunii, EsteSha256ulColoanelorUnitePrinSeparator) {
    // The value the team register's talvenor_amprenta gives for the same columns.
    EXPECT_EQ(AmprentaSha256::Versiune({"Ștefan", "Ana", "70", "Str. Mare 1", "locomotor", "14.12.2026",
                                        "Ionescu Maria", "asistent", "10/2", "x"}),
              "4d8405b239030dc710130f78b6a4159eaade52b58ca7a419f351b34720327fa2");
    // Ten empty columns must also give one fixed digest. The person part of a version is expected
    // to name eight columns.
    EXPECT_EQ(AmprentaSha256::Versiune(std::vector<std::string>(10)),
              "8c5003ead295143f8a9f28de346194d4da4b16dcaf533ed068f97911ff58f59d");
    EXPECT_EQ(ColoaneVersiune::Nume(ColoaneVersiune::Parte::Persoana).size(), 8u);
}

// Traces one assessment from start, through signing and a correction, to deletion. The whole time,
// the journal is checked for staying readable and whole, and for never holding the person's data.
TEST(JurnalRegistru, PovestesteEvaluareaFaraNumeSiSeVerifica) {
    RegistruSemnat s;
    Registru& r = s.R();
    const auto id = r.IncepeEvaluare(FisaCompleta("Ștefan", "Ion"), "");
    ASSERT_TRUE(id) << r.UltimaEroare();
    ASSERT_TRUE(r.MarcheazaCompleta(*id));
    ASSERT_TRUE(r.Finalizeaza(*id, s.Cheia())) << r.UltimaEroare();
    // The reason is given with spaces around it and is expected back trimmed in the correction
    // row.
    ASSERT_TRUE(r.DeschideCorectura(*id, "  varsta gresita  ")) << r.UltimaEroare();
    TipulDatePersoana p = FisaCompleta("Ștefan", "Ion").DatePersoana;
    p.Varsta = "53";
    ASSERT_TRUE(r.InregistreazaPersoana(*id, p)) << r.UltimaEroare();
    ASSERT_TRUE(r.MarcheazaCompleta(*id));
    ASSERT_TRUE(r.Finalizeaza(*id, s.Cheia())) << r.UltimaEroare();

    // Five rows, not seven: opening the correction and changing the person leave no row of their
    // own. The second signing is written as "corecteaza" rather than as a second "finalizeaza".
    std::vector<RandJurnal> jurnal = s.Jurnal();
    EXPECT_EQ(Actiuni(jurnal),
              (std::vector<std::string>{"incepe", "completeaza", "finalizeaza", "completeaza", "corecteaza"}));
    // The correction row carries version 2, the trimmed reason, the signer, the meaning of the
    // signature and the key's fingerprint. Its signature must verify against the row's own hash
    // with the public key.
    const RandJurnal& corectura = jurnal.back();
    EXPECT_EQ(corectura.Versiune, 2);
    EXPECT_EQ(corectura.Motiv, "varsta gresita");
    EXPECT_EQ(corectura.Cine, "ana.pop");
    EXPECT_EQ(corectura.Semnificatie, "Evaluare efectuata de mine si verificata");
    EXPECT_EQ(corectura.Cheie, s.Cheia().Amprenta());
    EXPECT_TRUE(SemnaturaJurnal::Valida(s.Cheia().Publica(), corectura.Hash, corectura.Semnatura));

    // The text report must name the signer, the corrector and the reason, and count all five rows.
    const std::string raport = Raport(r);
    EXPECT_TRUE(Contine(raport, "semnata de ana.pop, 2026-12-13T14:05:")) << raport;
    EXPECT_TRUE(Contine(raport, "corectata de ana.pop")) << raport;
    EXPECT_TRUE(Contine(raport, "motivul: \"varsta gresita\"")) << raport;
    EXPECT_TRUE(Contine(raport, "Jurnalul este intreg: 5 randuri.")) << raport;

    // Deleted: the chain stays whole and names no one.
    ASSERT_TRUE(r.Sterge(*id));
    // After deletion a "sterge" row closes the chain. No row's author, reason, assessment or
    // fingerprint may hold the name or a fragment of the address. Yet the check still finds the
    // chain intact and marks the assessment as deleted.
    jurnal = s.Jurnal();
    EXPECT_EQ(jurnal.back().Actiune, "sterge");
    for (const RandJurnal& rand : jurnal)
        for (const std::string& camp : {rand.Cine, rand.Motiv, rand.Evaluare, rand.Amprenta})
            EXPECT_FALSE(Contine(camp, "Ștefan") || Contine(camp, "Str. Mare")) << camp;
    const auto dupa = r.VerificaJurnalul();
    ASSERT_TRUE(dupa);
    EXPECT_TRUE(dupa->Intact()) << VerificareJurnal::Text(*dupa);
    EXPECT_TRUE(dupa->Evaluari.at(0).Stearsa);
}

// The fingerprint signed is the one of the version's row as the file holds it.
TEST(JurnalRegistru, SemneazaAmprentaRanduluiVersiunii) {
    // The stored row of version 1 has ten columns with the name first. The last journal row must
    // hold exactly the fingerprint computed from those columns.
    RegistruSemnat s;
    const std::string id = s.Semnata("Pop");
    const std::vector<std::string> coloane = s.Fisier().ColoaneVersiunii(id, 1);
    ASSERT_EQ(coloane.size(), 10u);
    EXPECT_EQ(coloane[0], "Pop");
    EXPECT_EQ(s.Jurnal().back().Amprenta, AmprentaSha256::Versiune(coloane));
}

// On a signed version, every change is refused without adding a version or a journal row: a new
// answer, new person data, a blank or whitespace-only reason, a reason holding a control sequence,
// and a second signing.
TEST(JurnalRegistru, VersiuneaSemnataNuSeSchimbaFaraMotiv) {
    RegistruSemnat s;
    Registru& r = s.R();
    const std::string id = s.Semnata("Pop");
    const std::size_t randuri = s.Jurnal().size();

    EXPECT_FALSE(r.InregistreazaRaspuns(id, 0, 0, 2));
    EXPECT_TRUE(Contine(r.UltimaEroare(), "este finalizata si semnata")) << r.UltimaEroare();
    EXPECT_FALSE(r.InregistreazaPersoana(id, FisaCompleta("Altcineva", "Ana").DatePersoana));
    for (const char* motiv : {"", "   ", "\t"}) {
        EXPECT_FALSE(r.DeschideCorectura(id, motiv));
        EXPECT_TRUE(Contine(r.UltimaEroare(), "cere motivul ei")) << r.UltimaEroare();
    }
    // A reason carrying an escape control sequence is refused as well. Only the refusal is checked
    // here, not its message.
    EXPECT_FALSE(r.DeschideCorectura(id, "rand\x1b[2Jascuns"));
    EXPECT_FALSE(r.Finalizeaza(id, s.Cheia()));
    EXPECT_TRUE(Contine(r.UltimaEroare(), "deja finalizata")) << r.UltimaEroare();

    // After all the refusals there is still one version and the same number of journal rows.
    const auto versiuni = r.Versiuni(id);
    ASSERT_TRUE(versiuni);
    EXPECT_EQ(versiuni->size(), 1u);
    EXPECT_EQ(s.Jurnal().size(), randuri);
    Fisa fisa;
    ASSERT_TRUE(r.IncarcaFisa(id, fisa));  // still readable as before
    EXPECT_EQ(fisa.DatePersoana.Nume, "Pop");

    // In progress: nothing to sign yet.
    const auto inLucru = r.IncepeEvaluare(FisaCompleta("Ion", "Ana"), "");
    ASSERT_TRUE(inLucru);
    EXPECT_FALSE(r.Finalizeaza(*inLucru, s.Cheia()));
    EXPECT_TRUE(Contine(r.UltimaEroare(), "nu este completa")) << r.UltimaEroare();
}

// Statements written straight to the file must be stopped by the database itself. Reopening first
// checks that the guards are set up again on every opening.
TEST(JurnalRegistru, DeclansatoareleRefuzaSchimbareaSiStergereaRandurilor) {
    RegistruSemnat s;
    s.Semnata("Pop");
    s.Redeschide();  // the triggers are there on every opening
    const std::vector<RandJurnal> inainte = s.Jurnal();
    for (const char* sql : {"UPDATE jurnal SET cine = 'impostor' WHERE nr = 3", "DELETE FROM jurnal WHERE nr = 2",
                            "DELETE FROM jurnal"}) {
        // Direct is expected to throw for every statement, so reaching ADD_FAILURE means the
        // statement went through.
        try {
            s.Fisier().Direct({sql});
            ADD_FAILURE() << sql << " was allowed";
        } catch (const std::exception& e) {
            EXPECT_TRUE(Contine(e.what(), "Jurnalul registrului nu se poate schimba") ||
                        Contine(e.what(), "Din jurnalul registrului nu se poate sterge"))
                << e.what();
        }
    }
    // After the refused statements, the row count, the author of the last row and the chain must
    // be exactly as before.
    EXPECT_EQ(s.Jurnal().size(), inainte.size());
    EXPECT_EQ(s.Jurnal().back().Cine, "ana.pop");
    EXPECT_TRUE(s.R().VerificaJurnalul()->Intact());
}

// An assessment finished without a key is reported as unsigned. Failed key unlocks must leave the
// journal untouched.
TEST(JurnalRegistru, OParolaGresitaNuSemneazaNimic) {
    RegistruSemnat s;
    Registru& r = s.R();
    const auto id = r.InregistreazaFisaCompleta(FisaCompleta("Pop", "Ana"), "");
    ASSERT_TRUE(id);
    const std::size_t randuri = s.Jurnal().size();
    // The empty password and a near miss ending in a space are refused like any other, each with
    // the same message.
    for (const char* parola : {"parola gresita", "", "parola buna de test "}) {
        const auto cheie = CheieEvaluator::Deblocheaza(s.CaleCheie(), parola);
        EXPECT_FALSE(cheie) << parola;
        EXPECT_EQ(cheie.Mesaj(), "Parola cheii de semnare nu este buna: nimic nu a fost semnat.");
    }
    EXPECT_EQ(s.Jurnal().size(), randuri);
    const std::string raport = Raport(r);
    EXPECT_TRUE(Contine(raport, "nesemnata")) << raport;
}

// A correction changed more than once (each change after it was complete starts a version)
// keeps its reason to the signing.
TEST(JurnalRegistru, CorecturaIsiPastreazaMotivulPanaLaSemnare) {
    // Version 1 is signed. Opening the correction and changing an answer makes version 2, which is
    // marked complete. Changing the answer again after that starts version 3. Signing then writes
    // a "corecteaza" row for version 3 that still carries the reason given when the correction was
    // opened.
    RegistruSemnat s;
    Registru& r = s.R();
    const std::string id = s.Semnata("Pop");
    ASSERT_TRUE(r.DeschideCorectura(id, "raspuns gresit"));
    ASSERT_TRUE(r.InregistreazaRaspuns(id, 0, 0, 0));
    ASSERT_TRUE(r.MarcheazaCompleta(id));
    ASSERT_TRUE(r.InregistreazaRaspuns(id, 0, 0, 2));
    ASSERT_TRUE(r.MarcheazaCompleta(id));
    ASSERT_TRUE(r.Finalizeaza(id, s.Cheia())) << r.UltimaEroare();
    const RandJurnal ultimul = s.Jurnal().back();
    EXPECT_EQ(ultimul.Actiune, "corecteaza");
    EXPECT_EQ(ultimul.Versiune, 3);
    EXPECT_EQ(ultimul.Motiv, "raspuns gresit");
    std::optional<RandJurnal> semnatura;
    // Asked with 0, the lookup returns the signing row just written. Version 2 was never signed,
    // so asking for it yields none.
    ASSERT_TRUE(r.SemnaturaVersiunii(id, 0, semnatura));
    ASSERT_TRUE(semnatura);
    EXPECT_EQ(semnatura->Nr, ultimul.Nr);
    ASSERT_TRUE(r.SemnaturaVersiunii(id, 2, semnatura));
    EXPECT_FALSE(semnatura);
    EXPECT_TRUE(r.VerificaJurnalul()->Intact());
}

// Sending the same signed assessment twice must record a single "trimite" row, tied to version 1.
TEST(JurnalRegistru, OTrimitereSeNoteazaOData) {
    RegistruSemnat s;
    Registru& r = s.R();
    const std::string id = s.Semnata("Pop");
    for (int i = 0; i < 2; ++i) {
        const auto pachete = r.Iesire().Pachete({id});
        ASSERT_TRUE(pachete) << r.UltimaEroare();
        ASSERT_TRUE(r.Iesire().MarcheazaTrimise(*pachete)) << r.UltimaEroare();
    }
    EXPECT_EQ(Actiuni(s.Jurnal()), (std::vector<std::string>{"incepe", "completeaza", "finalizeaza", "trimite"}));
    EXPECT_EQ(s.Jurnal().back().Versiune, 1);
}

// The check as the team register will use it, with keys looked up per row.
TEST(VerificareJurnal, CheiaCautataPentruFiecareRand) {
    RegistruSemnat s;
    const std::string id = s.Semnata("Pop");
    const std::vector<RandJurnal> jurnal = s.Jurnal();
    // The fingerprint source always returns the signed row's own value, so the content check
    // passes and only the key case decides the outcome.
    const auto amprenta = [&](const std::string&, int) { return std::optional<std::string>(jurnal[2].Amprenta); };
    using VerificareJurnal::CheieGasita;
    const struct {
        CheieGasita cheie;
        const char* defect;
    } cazuri[] = {
        {{CheieGasita::Stare::Valabila, s.Cheia().Publica(), {}}, ""},
        {{CheieGasita::Stare::Necunoscuta, "", {}}, "cheia care a semnat nu este cunoscuta"},
        {{CheieGasita::Stare::Revocata, s.Cheia().Publica(), "2026-01-01T00:00:00.000Z"},
         "cheia care a semnat era revocata de la 2026-01-01T00:00:00.000Z"},
        {{CheieGasita::Stare::Valabila, std::string(64, 'a'), {}}, "semnatura nu este valida"},
    };
    for (const auto& caz : cazuri) {
        std::string cerutaCu, laMomentul;
        // The lookup records what it was asked with, so the test can confirm that it received the
        // signer's key fingerprint and the moment of the signing row.
        const auto cauta = [&](const RandJurnal& rand) {
            cerutaCu = rand.Cheie;
            laMomentul = rand.Momentul;
            return caz.cheie;
        };
        const VerificareJurnal::Raport raport = VerificareJurnal::Verifica(jurnal, cauta, amprenta);
        const std::string text = VerificareJurnal::Text(raport);
        EXPECT_EQ(cerutaCu, s.Cheia().Amprenta());
        EXPECT_EQ(laMomentul, jurnal[2].Momentul);
        // An empty defect text marks the one case expected to pass.
        EXPECT_EQ(raport.Intact(), *caz.defect == 0) << text;
        if (*caz.defect) {
            EXPECT_TRUE(Contine(text, std::string("RUPT la randul 3: ") + caz.defect)) << text;
        }
    }
    // The same signed row twice: an assessment signed again without a correction.
    std::vector<RandJurnal> dublu = jurnal;
    dublu.push_back(jurnal[2]);
    dublu.back().Nr = 4;
    dublu.back().Anterior = jurnal[2].Hash;
    const auto valabila = [&](const RandJurnal&) {
        return CheieGasita{CheieGasita::Stare::Valabila, s.Cheia().Publica(), {}};
    };
    const std::string text = VerificareJurnal::Text(VerificareJurnal::Verifica(dublu, valabila, amprenta));
    EXPECT_TRUE(Contine(text, "RUPT la randul 4: a fost semnata din nou fara o corectura")) << text;
    EXPECT_TRUE(Contine(text, "RUPT la randul 4: campurile lui au fost schimbate")) << text;
    (void)id;
}

// The check over several computers' chains, as the team register gathers them: each chain on
// its own, a break named with its register, and an assessment deleted where the rows were
// gathered, its signed version erased since, still whole.
TEST(VerificareJurnal, LanturileMaiMultorRegistreSeVerificaFiecareInParte) {
    RegistruSemnat s;
    const std::string id = s.Semnata("Pop");
    const std::vector<RandJurnal> primul = s.Jurnal();
    // The same rows as a second computer's chain, hashed and signed again there.
    std::vector<RandJurnal> alDoilea = primul;
    for (std::size_t i = 0; i < alDoilea.size(); ++i) {
        RandJurnal& r = alDoilea[i];
        r.Registru = "ffffffff-0000-4000-8000-000000000000";
        r.Evaluare = "eeeeeeee-0000-4000-8000-000000000000";
        // The first row of each chain links to Inceput(), and each later row to the hash before
        // it. Only rows marked as signed are signed again.
        r.Anterior = i == 0 ? SemnaturaJurnal::Inceput() : alDoilea[i - 1].Hash;
        r.Hash = r.HashCalculat();
        if (r.Semnat()) r.Semnatura = s.Cheia().Semneaza(r.Hash);
    }
    const auto cheie = [&](const RandJurnal&) {
        return VerificareJurnal::CheieGasita{VerificareJurnal::CheieGasita::Stare::Valabila, s.Cheia().Publica(), {}};
    };
    const auto pastrata = [&](const std::string&, int) { return std::optional<std::string>(primul[2].Amprenta); };
    const auto stearsa = [](const std::string&, int) { return std::optional<std::string>(); };
    std::vector<RandJurnal> toate = primul;
    toate.insert(toate.end(), alDoilea.begin(), alDoilea.end());
    std::vector<RandJurnal> rupte = toate;
    // Index 3 + 1 = 4 is the second row of the second chain, so the break must be named as row 2
    // of that register.
    rupte[primul.size() + 1].Motiv = "schimbat";

    // The "sterse" case finds no version fingerprint but lists both assessments as deleted, so the
    // chain counts as whole. The "lipsa" case finds no fingerprint and lists nothing, so it breaks
    // at each register's signing row.
    const struct {
        const char* nume;
        const std::vector<RandJurnal>& randuri;
        VerificareJurnal::AmprentaActuala amprenta;
        std::set<std::string> sterse;
        const char* gasit;  // a line the report holds
    } cazuri[] = {
        {"intregi", toate, pastrata, {}, "Jurnalul este intreg: 6 randuri in 2 registre."},
        {"unul rupt", rupte, pastrata, {}, "RUPT la randul 2 al registrului ffffffff-0000-4000-8000-000000000000: "},
        {"sterse", toate, stearsa, {id, alDoilea[0].Evaluare}, "; datele ei au fost sterse"},
        {"lipsa", toate, stearsa, {}, "RUPT la randul 3 al registrului "},
    };
    for (const auto& caz : cazuri) {
        const VerificareJurnal::Raport raport =
            VerificareJurnal::Verifica(caz.randuri, cheie, caz.amprenta, caz.sterse);
        const std::string text = VerificareJurnal::Text(raport);
        // Every case must count two registers, whether the chain is whole or broken.
        EXPECT_EQ(raport.Registre, 2) << caz.nume;
        EXPECT_TRUE(Contine(text, caz.gasit)) << caz.nume << ":\n" << text;
        // Only the untouched chains and the deleted-data case may be reported intact.
        EXPECT_EQ(raport.Intact(), caz.nume == std::string("intregi") || caz.nume == std::string("sterse")) << text;
    }
}

// ---- Forgeries: each done to a register holding two signed assessments ----

struct Falsificare {
    // The journal reaches each change by value, so a change edits its own copy. "rand" is the
    // 1-based journal row the check must name.
    const char* nume;
    // What the attacker does to the file, given the two ids and the journal as it was.
    std::function<void(RegistruSemnat&, const std::string&, const std::string&, std::vector<RandJurnal>)> fa;
    long long rand;      // the row the check names
    const char* defect;  // what it says of it
    const char* lipsa;   // what it must not say (empty: nothing)
};

// Every hash and link recomputed after the rows were changed, as one without the key would.
void Reinlantuie(std::vector<RandJurnal>& jurnal) {
    std::string anterior = SemnaturaJurnal::Inceput();
    for (RandJurnal& r : jurnal) {
        r.Anterior = anterior;
        r.Hash = r.HashCalculat();
        anterior = r.Hash;
    }
}

// Rows 1 to 3 belong to the first assessment and rows 4 to 6 to the second. So j[2] is the first
// signing row and j[5] the second.
const Falsificare Falsificari[] = {
    {"RaspunsSchimbatInFisier",
     [](RegistruSemnat& s, const std::string& a, const std::string&, std::vector<RandJurnal>) {
         // Changing the first assessment's answers in place leaves the fingerprint stored at row 3
         // out of step with the version's columns.
         s.Fisier().Direct({"UPDATE versiuni SET raspunsuri = '22/2' WHERE evaluare = '" + a + "'"});
     },
     3, "continutul versiunii 1 s-a schimbat dupa semnare", ""},
    {"RandStersDinMijloc",
     [](RegistruSemnat& s, const std::string&, const std::string&, std::vector<RandJurnal> j) {
         // Removing index 3, which is row 4, breaks the link at row 5, where the gap "4..4" is
         // reported.
         j.erase(j.begin() + 3);
         s.Fisier().RescrieJurnalul(j);
     },
     5, "lipsesc randurile 4..4", ""},
    {"LantRescrisFaraCheie",
     [](RegistruSemnat& s, const std::string& a, const std::string&, std::vector<RandJurnal> j) {
         // The fingerprint is recomputed after the change and the chain is relinked, so the
         // content check passes and "continutul" must not appear. The old signature at row 3 is
         // what fails.
         s.Fisier().Direct({"UPDATE versiuni SET varsta = '99' WHERE evaluare = '" + a + "'"});
         // The fingerprint made again as the register makes it, and every hash after it.
         j[2].Amprenta = AmprentaSha256::Versiune(s.Fisier().ColoaneVersiunii(a, 1));
         Reinlantuie(j);
         s.Fisier().RescrieJurnalul(j);
     },
     3, "semnatura nu este valida", "continutul"},
    {"SemnaturaMutataPeAltaVersiune",
     [](RegistruSemnat& s, const std::string&, const std::string&, std::vector<RandJurnal> j) {
         // Row 3's signature was made over row 3's hash, so copied onto row 6 it does not verify
         // there.
         j[5].Semnatura = j[2].Semnatura;
         s.Fisier().RescrieJurnalul(j);
     },
     6, "semnatura nu este valida", ""},
    {"AutorInlocuitFaraReinlantuire",
     [](RegistruSemnat& s, const std::string&, const std::string&, std::vector<RandJurnal> j) {
         // The author of row 1 is replaced without recomputing its hash, so the stored hash no
         // longer matches its fields.
         j[0].Cine = "altcineva";
         s.Fisier().RescrieJurnalul(j);
     },
     1, "campurile lui au fost schimbate", ""},
    {"VersiuneSemnataStearsaFaraUrma",
     [](RegistruSemnat& s, const std::string&, const std::string& b, std::vector<RandJurnal>) {
         // The second assessment's versions are removed from the file, and the check reports the
         // missing signed version at that assessment's signing row, row 6.
         s.Fisier().Direct({"PRAGMA foreign_keys = ON", "DELETE FROM versiuni WHERE evaluare = '" + b + "'"});
     },
     6, "versiunea 1 semnata lipseste din registru", ""},
};

class FalsificareTest : public ::testing::TestWithParam<Falsificare> {};

// Each case starts from two signed assessments and a six-row chain confirmed whole. It then
// applies one change and reopens the file. The report must name the expected row and defect and
// end by saying the journal is not whole.
TEST_P(FalsificareTest, VerificareaNumesteRandulSiDefectul) {
    RegistruSemnat s;
    const std::string a = s.Semnata("Pop");
    const std::string b = s.Semnata("Ionescu");
    const std::vector<RandJurnal> jurnal = s.Jurnal();
    ASSERT_EQ(Actiuni(jurnal), (std::vector<std::string>{"incepe", "completeaza", "finalizeaza", "incepe",
                                                         "completeaza", "finalizeaza"}));
    ASSERT_TRUE(s.R().VerificaJurnalul()->Intact());

    GetParam().fa(s, a, b, jurnal);
    // Reopening makes the check read the file as the direct edits left it.
    s.Redeschide();
    const auto raport = s.R().VerificaJurnalul();
    ASSERT_TRUE(raport) << s.R().UltimaEroare();
    const std::string text = VerificareJurnal::Text(*raport);
    EXPECT_FALSE(raport->Intact()) << text;
    EXPECT_TRUE(Contine(text, "RUPT la randul " + std::to_string(GetParam().rand) + ": " + GetParam().defect)) << text;
    if (*GetParam().lipsa) {
        EXPECT_FALSE(Contine(text, GetParam().lipsa)) << text;
    }
    EXPECT_TRUE(Contine(text, "Jurnalul NU este intreg.")) << text;
}

// Each case runs under its own name from the table.
INSTANTIATE_TEST_SUITE_P(, FalsificareTest, ::testing::ValuesIn(Falsificari),
                         [](const ::testing::TestParamInfo<Falsificare>& info) { return info.param.nume; });

}  // namespace
