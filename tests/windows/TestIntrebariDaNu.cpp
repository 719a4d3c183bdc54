// The questions of the yes/no box: which question is pending after each one put and each
// answer, which continuation gets which answer, and the answer given in advance.
#include <ostream>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "windows/IntrebariDaNu.h"

namespace {

// One step of a case. A question is named by its message; its continuation writes
// "<message>=da" or "<message>=nu" in the log and, when urmatoarea is set, puts that plain
// question next. A question the box would show writes "<message>?".
struct Pas {
    // Simpla and Intrerupere put a question, and the type tells Pune whether it interrupts.
    // Raspuns answers the question on top, and Dinainte stores an answer for the next question
    // put.
    enum Tip { Simpla, Intrerupere, Raspuns, Dinainte } tip;
    const char* mesaj = "";
    bool da = false;                   // Raspuns, Dinainte
    const char* urmatoarea = nullptr;  // Simpla, Intrerupere
};

Pas Simpla(const char* mesaj, const char* urmatoarea = nullptr) { return {Pas::Simpla, mesaj, false, urmatoarea}; }
Pas Intrerupere(const char* mesaj, const char* urmatoarea = nullptr) {
    return {Pas::Intrerupere, mesaj, false, urmatoarea};
}
// Answer steps leave urmatoarea at its default nullptr.
Pas Raspuns(bool da) { return {Pas::Raspuns, "", da}; }
Pas Dinainte(bool da) { return {Pas::Dinainte, "", da}; }

struct Caz {
    const char* nume;
    std::vector<Pas> pasi;
    std::vector<std::string> jurnal;
    std::size_t numar;    // questions pending at the end
    const char* curenta;  // the one on top ("" when none)
    // Lets gtest print a failing case by its name only.
    friend void PrintTo(const Caz& caz, std::ostream* os) { *os << caz.nume; }
};

class Intrebari {
public:
    void Fa(const Pas& pas) {
        switch (pas.tip) {
            case Pas::Simpla:
            case Pas::Intrerupere: return Pune(pas.mesaj, pas.tip == Pas::Intrerupere, pas.urmatoarea);
            case Pas::Raspuns: return intrebari_.Raspunde(pas.da);
            case Pas::Dinainte: return intrebari_.RaspunsulUrmator(pas.da);
        }
    }

    // Exposes the stack read-only, so cases can only change it through Fa.
    const IntrebariDaNu& Stiva() const { return intrebari_; }
    const std::vector<std::string>& Jurnal() const { return jurnal_; }

private:
    // The continuation captures mesaj by value, so the text outlives this call. When urmatoarea is
    // set, the continuation calls Pune again from inside the answer, so the cases also exercise a
    // question put while another is being answered.
    void Pune(std::string mesaj, bool intrerupe, const char* urmatoarea) {
        // Capturing this is sound because the continuation is stored in intrebari_, a member of
        // this same object.
        IntrebariDaNu::Raspuns raspuns = [this, mesaj, urmatoarea](bool da) {
            jurnal_.push_back(mesaj + (da ? "=da" : "=nu"));
            if (urmatoarea) Pune(urmatoarea, false, nullptr);
        };
        const QString text = QString::fromStdString(mesaj);
        // "?" is logged only when Pune returns true. When an advance answer is used instead, the
        // continuation runs at once and only "=da" or "=nu" appears, as in
        // RaspunsulDinainteRaspundeFaraCaseta, whose log is just "A=da".
        if (intrebari_.Pune({QStringLiteral("ATENTIE"), text, std::move(raspuns), intrerupe}))
            jurnal_.push_back(mesaj + "?");
    }

    IntrebariDaNu intrebari_;
    std::vector<std::string> jurnal_;
};

class StivaIntrebarilor : public ::testing::TestWithParam<Caz> {};

TEST_P(StivaIntrebarilor, RaspunsurileAjungLaIntrebareaPotrivita) {
    const Caz& caz = GetParam();
    Intrebari intrebari;
    for (const Pas& pas : caz.pasi) intrebari.Fa(pas);
    EXPECT_EQ(intrebari.Jurnal(), caz.jurnal);
    EXPECT_EQ(intrebari.Stiva().Numar(), caz.numar);
    const IntrebariDaNu::Intrebare* curenta = intrebari.Stiva().Curenta();
    // A null Curenta is compared as an empty QString, matching a curenta of "" in the table.
    EXPECT_EQ(curenta ? curenta->Mesaj : QString(), QString::fromUtf8(caz.curenta));
}

// Traced example: Simpla("A"), Intrerupere("X"), Raspuns(false) logs "A?", "X?", "X=nu", and A is
// back on top with a count of 1. Another: Simpla("A","B"), Dinainte(false), Raspuns(true) answers
// A, whose continuation puts B. B takes the stored no without showing, which leaves the stack
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cazuri, StivaIntrebarilor,
    ::testing::Values(
        Caz{"FaraIntrebareRaspunsulNuFaceNimic", {Raspuns(true)}, {}, 0, ""},
        Caz{"SimplaAsteaptaRaspunsul", {Simpla("A")}, {"A?"}, 1, "A"},
        Caz{"SimplaIaLoculSimpleiDeSus", {Simpla("A"), Simpla("B"), Raspuns(true)}, {"A?", "B?", "B=da"}, 0, ""},
        Caz{"IntrerupereaTreceDeasupraIntrebariiIntrerupte", {Simpla("A"), Intrerupere("X")}, {"A?", "X?"}, 2, "X"},
        Caz{"DupaIntrerupereIntrebareaIntreruptaAsteaptaIar",
            {Simpla("A"), Intrerupere("X"), Raspuns(false)},
            {"A?", "X?", "X=nu"},
            1,
            "A"},
        Caz{"IntrebareaIntreruptaPrimesteRaspunsulEi",
            {Simpla("A"), Intrerupere("X"), Raspuns(false), Raspuns(true)},
            {"A?", "X?", "X=nu", "A=da"},
            0,
            ""},
        Caz{"IntrerupereaIaLoculIntreruperiiDeSus",
            {Simpla("A"), Intrerupere("X"), Intrerupere("Y"), Raspuns(true)},
            {"A?", "X?", "Y?", "Y=da"},
            1,
            "A"},
        Caz{"IntrerupereaFaraIntrebareEsteSingura", {Intrerupere("X")}, {"X?"}, 1, "X"},
        Caz{"SimplaIaLoculIntreruperiiDeSus", {Simpla("A"), Intrerupere("X"), Simpla("B")}, {"A?", "X?", "B?"}, 2, "B"},
        Caz{"RaspunsulDinainteRaspundeFaraCaseta", {Dinainte(true), Simpla("A")}, {"A=da"}, 0, ""},
        Caz{"RaspunsulDinainteRaspundeDoarUrmatoarei",
            {Dinainte(false), Simpla("A"), Simpla("B")},
            {"A=nu", "B?"},
            1,
            "B"},
        Caz{"RaspunsulDinainteLasaNeatinsaIntrebareaIntrerupta",
            {Simpla("A"), Dinainte(false), Intrerupere("X")},
            {"A?", "X=nu"},
            1,
            "A"},
        Caz{"UltimulRaspunsDinainteConteaza", {Dinainte(true), Dinainte(false), Simpla("A")}, {"A=nu"}, 0, ""},
        Caz{"ContinuareaPuneUrmatoareaIntrebare", {Simpla("A", "B"), Raspuns(true)}, {"A?", "A=da", "B?"}, 1, "B"},
        Caz{"ContinuareaIntreruperiiInlocuiesteIntrebareaIntrerupta",
            {Simpla("A"), Intrerupere("X", "B"), Raspuns(true)},
            {"A?", "X?", "X=da", "B?"},
            1,
            "B"},
        Caz{"ContinuareaCuRaspunsDinainteIlDaIntrebariiUrmatoare",
            {Simpla("A", "B"), Dinainte(false), Raspuns(true)},
            {"A?", "A=da", "B=nu"},
            0,
            ""}),
    [](const auto& info) { return std::string(info.param.nume); });

}  // namespace
