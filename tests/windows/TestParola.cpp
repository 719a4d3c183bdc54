// The register's password window, driven by the keyboard as a user drives it: what a new
// password must be, the password handed over and tried again, cancelling, the fields emptied
// before the continuation runs, changing the password, and what a screen reader and the Tab
// key find in it.
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "FixturaFerestre.h"
#include "SesiuneaTestului.h"
#include "chrome/ButonImagine.h"
#include "windows/Ferestre.h"
#include "windows/frmParola.h"

namespace {

using Mod = frmParola::Mod;

// The reason passed to every window opened by Deschide and DeschideSchimbarea.
// MotivulSiAvertismentulDupaMod checks that it shows in lblMotiv and in the window's accessible
// description.
const QString Motiv =
    QStringLiteral("Nu s-a gasit un portofel de chei al desktopului; registrul este protejat cu o parola.");

void Proceseaza() { FixturaFerestre::Proceseaza(); }
QWidget* Focus() { return FixturaFerestre::Focus(); }

// Types text as a keyboard does, one character per key (QTest::keyClicks knows only ASCII).
void Scrie(QWidget* camp, const QString& text) {
    // toUcs4 yields whole code points, so a character outside the basic plane becomes one key
    // event carrying both of its UTF-16 units, not two half-characters.
    for (const char32_t c : text.toUcs4()) {
        const QString litera = QString::fromUcs4(&c, 1);
        QKeyEvent apasare(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, litera);
        QKeyEvent eliberare(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, litera);
        // sendEvent delivers synchronously to the given field, whether or not it has the focus.
        QApplication::sendEvent(camp, &apasare);
        QApplication::sendEvent(camp, &eliberare);
    }
}

// Unlike the keyboard order tests, there is no class-name fallback here, so a control with no
// accessible name shows as an empty string.
std::string Nume(const QWidget* w) { return w ? w->accessibleName().toStdString() : "nimic"; }

class Parola : public ::testing::Test {
protected:
    // Each test starts in a fresh session. Table-driven tests call TearDown then SetUp between
    // cases to get a new window for each case.
    void SetUp() override { SesiuneNoua(); }
    void TearDown() override {
        // The window is closed even when a test left it open, and the events are processed so that
        // it is gone before the next SetUp.
        Ferestre::Inchide(Sesiunea(), Ferestre::Id::frmParola);
        Proceseaza();
    }

    // Opens the window; every answer it hands over is written down with what its fields held
    // at that moment. A continuation that finds sePotriveste false calls the password wrong.
    frmParola& Deschide(Mod mod, const QString& motiv = Motiv) {
        // fereastra_ is a QPointer, so it becomes null once the window is destroyed, as
        // CreareaPredaParolaRepetataSiSeInchide checks.
        frmParola& f = Ferestre::Instanta<frmParola>(Sesiunea());
        fereastra_ = &f;
        // A nullopt answer records a cancel. The concatenation of the fields is recorded alongside
        // it, so an empty string there shows that both fields were emptied before the continuation
        // ran.
        f.Cere(mod, motiv, [this](std::optional<QString> parola) {
            raspunsuri_.push_back(parola);
            campuriLaRaspuns_.push_back(fereastra_->txtParola->text() + fereastra_->txtRepeta->text());
            if (parola && !sePotriveste_) fereastra_->ParolaGresita();
        });
        // EXPECT, not ASSERT, because the function returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Types text where the keyboard is, then Enter.
    static void Tasteaza(const QString& text) {
        // Relies on the window having moved the focus after the previous Return. In creation mode,
        // the first call types into the new password field and the second into its repetition.
        QWidget* camp = Focus();
        ASSERT_NE(camp, nullptr);
        Scrie(camp, text);
        QTest::keyClick(camp, Qt::Key_Return);
        Proceseaza();
    }

    // Opens the window in its changing mode; every answer is written down. A continuation
    // that finds refuz not empty refuses the change with it.
    frmParola& DeschideSchimbarea() {
        // Shares fereastra_ and campuriLaRaspuns_ with Deschide, so a test uses only one of the
        // two.
        frmParola& f = Ferestre::Instanta<frmParola>(Sesiunea());
        fereastra_ = &f;
        f.CereSchimbarea(Motiv, [this](std::optional<frmParola::Schimbare> s) {
            // Each change is kept as an (old, new) pair, or nullopt when it was cancelled.
            schimbari_.push_back(s ? std::optional<std::pair<QString, QString>>({s->Veche, s->Noua}) : std::nullopt);
            campuriLaRaspuns_.push_back(fereastra_->txtVeche->text() + fereastra_->txtParola->text() +
                                        fereastra_->txtRepeta->text());
            // Refuzata is called from inside the continuation, while the window is still open.
            if (s && !refuz_.isEmpty()) fereastra_->Refuzata(refuz_);
        });
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    bool Deschisa() const { return Ferestre::Exista(Sesiunea(), Ferestre::Id::frmParola); }

    QPointer<frmParola> fereastra_;
    std::vector<std::optional<QString>> raspunsuri_;
    std::vector<QString> campuriLaRaspuns_;
    // When false, the open-mode continuation rejects a handed-over password as wrong.
    bool sePotriveste_ = true;
    std::vector<std::optional<std::pair<QString, QString>>> schimbari_;
    // When empty, the change is accepted and the window is expected to close.
    QString refuz_;
};

TEST_F(Parola, CreareaRefuzaParolaScurtaSauNerepetata) {
    // Shorter than the minimum by one character, whatever the repetition.
    const QString scurta = QStringLiteral("parola1");  // one character short
    const struct {
        const char* nume;
        QString parola, repetata;
        const char* mesaj;
        bool focusInRepetata;
    } cazuri[] = {
        {"scurta", scurta, scurta, "Parola trebuie sa aiba cel putin 8 caractere.", false},
        {"goala", QString(), QString(), "Parola trebuie sa aiba cel putin 8 caractere.", false},
        // Seven characters in eight UTF-16 units: a person counts seven.
        {"scurta cu cheie", QString::fromUtf8("\xF0\x9F\x94\x91tara-7"), QString::fromUtf8("\xF0\x9F\x94\x91tara-7"),
         "Parola trebuie sa aiba cel putin 8 caractere.", false},
        {"nepotrivita", QStringLiteral("parola-buna"), QStringLiteral("parola-bun"),
         "Cele doua parole nu sunt la fel. Scrieti-le din nou.", false},
        {"nerepetata", QStringLiteral("parola-buna"), QString(), "Scrieti parola inca o data, in al doilea camp.",
         true},
    };
    // Each case gets a fresh window, and TearDown plus SetUp at the end of the loop reset the
    // recorded answers.
    for (const auto& caz : cazuri) {
        frmParola& f = Deschide(Mod::Creare);
        Scrie(f.txtParola, caz.parola);
        Scrie(f.txtRepeta, caz.repetata);
        // Return goes to the first field when there is no repetition, because the repetition field
        // would be where the user is asked to type next.
        QTest::keyClick(caz.repetata.isEmpty() ? f.txtParola : f.txtRepeta, Qt::Key_Return);
        EXPECT_EQ(f.lblEroare->text(), QString::fromUtf8(caz.mesaj)) << caz.nume;
        EXPECT_TRUE(f.lblEroare->isVisible()) << caz.nume;
        EXPECT_EQ(Focus(), caz.focusInRepetata ? f.txtRepeta : f.txtParola) << caz.nume;
        // The field to type in again is read with the error.
        EXPECT_EQ(static_cast<QWidget*>(Focus())->accessibleDescription(), QString::fromUtf8(caz.mesaj)) << caz.nume;
        // The repetition is always emptied, while the first field keeps its text only in the case
        // where just the repetition was missing.
        EXPECT_EQ(f.txtRepeta->text(), QString()) << caz.nume;
        EXPECT_EQ(f.txtParola->text(), caz.focusInRepetata ? caz.parola : QString()) << caz.nume;
        EXPECT_TRUE(Deschisa()) << caz.nume;
        // No invalid entry reaches the continuation.
        EXPECT_TRUE(raspunsuri_.empty()) << caz.nume;
        TearDown();
        SetUp();
    }
}

// Eight characters as a person counts them, one of them outside the basic plane.
TEST_F(Parola, CreareaPredaParolaRepetataSiSeInchide) {
    const QString parola = QString::fromUtf8("\xF0\x9F\x94\x91tara-78");
    // toUcs4 counts code points, so this ties the test string to LungimeMinima as a person would
    // count it, not to its UTF-16 length.
    ASSERT_EQ(parola.toUcs4().size(), frmParola::LungimeMinima);
    Deschide(Mod::Creare);
    Tasteaza(parola);
    // The first Return only moves the focus to the repetition; nothing is handed over yet.
    EXPECT_EQ(Focus(), fereastra_->txtRepeta);
    Tasteaza(parola);
    ASSERT_EQ(raspunsuri_.size(), 1u);
    EXPECT_EQ(raspunsuri_[0], std::optional<QString>(parola));
    // The fields were already empty when the continuation ran.
    EXPECT_EQ(campuriLaRaspuns_[0], QString());
    EXPECT_FALSE(Deschisa());
    EXPECT_TRUE(fereastra_.isNull());
}

TEST_F(Parola, DeschidereaPrimesteAltaIncercareDupaOParolaGresita) {
    frmParola& f = Deschide(Mod::Deschidere);
    // Opening mode asks for the password only once.
    EXPECT_FALSE(f.txtRepeta->isVisible());
    // An empty password is rejected by the window itself, without calling the continuation.
    Tasteaza(QString());
    EXPECT_EQ(f.lblEroare->text(), QStringLiteral("Scrieti parola registrului."));
    EXPECT_TRUE(raspunsuri_.empty());

    sePotriveste_ = false;
    // This password reaches the continuation, which calls ParolaGresita; the window stays open
    // with the field emptied and the focus back in it.
    Tasteaza(QStringLiteral("gresita"));
    EXPECT_TRUE(Deschisa());
    EXPECT_EQ(f.lblEroare->text(), QStringLiteral("Parola nu este cea a registrului. Incercati din nou."));
    EXPECT_EQ(Focus(), f.txtParola);
    EXPECT_EQ(f.txtParola->text(), QString());

    sePotriveste_ = true;
    // Four characters are accepted here, because in opening mode only the continuation judges the
    // password.
    Tasteaza(QStringLiteral("buna"));
    const std::vector<std::optional<QString>> asteptate = {QStringLiteral("gresita"), QStringLiteral("buna")};
    EXPECT_EQ(raspunsuri_, asteptate);
    // Two empty strings: the fields were cleared before each of the two continuations.
    EXPECT_EQ(campuriLaRaspuns_, std::vector<QString>(2));
    EXPECT_FALSE(Deschisa());
}

TEST_F(Parola, EscapeSauRenuntaNuPredauNimic) {
    for (Mod mod : {Mod::Creare, Mod::Deschidere}) {
        for (bool escape : {true, false}) {
            const std::string caz =
                std::string(mod == Mod::Creare ? "creare" : "deschidere") + (escape ? " Escape" : " Renunta");
            frmParola& f = Deschide(mod);
            // In opening mode the repetition is hidden, but keyClicks still sends its keys to that
            // field.
            QTest::keyClicks(f.txtParola, QStringLiteral("nespusa-1"));
            QTest::keyClicks(f.txtRepeta, QStringLiteral("nespusa-1"));
            if (escape)
                QTest::keyClick(Focus(), Qt::Key_Escape);
            else
                QTest::mouseClick(f.imgRenunta, Qt::LeftButton);
            Proceseaza();
            // Both Escape and the cancel button end in exactly one nullopt answer, with the fields
            // already emptied.
            ASSERT_EQ(raspunsuri_.size(), 1u) << caz;
            EXPECT_EQ(raspunsuri_[0], std::nullopt) << caz;
            EXPECT_EQ(campuriLaRaspuns_[0], QString()) << caz;
            EXPECT_FALSE(Deschisa()) << caz;
            raspunsuri_.clear();
            campuriLaRaspuns_.clear();
        }
    }
}

TEST_F(Parola, CampurileSuntMascateSiNuSeCopiaza) {
    frmParola& f = DeschideSchimbarea();
    // A known value is placed first, so any copy from a field would show as a change in the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("dinainte"));
    for (QLineEdit* camp : {f.txtVeche, f.txtParola, f.txtRepeta}) {
        EXPECT_EQ(camp->echoMode(), QLineEdit::Password);
        camp->setFocus();
        QTest::keyClicks(camp, QStringLiteral("secret-12"));
        // Select All then Copy must leave both the field and the clipboard as they were.
        QTest::keySequence(camp, QKeySequence::SelectAll);
        QTest::keySequence(camp, QKeySequence::Copy);
        EXPECT_EQ(camp->text(), QStringLiteral("secret-12"));
        // Cut deletes the selection and copies nothing.
        QTest::keySequence(camp, QKeySequence::Cut);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("dinainte"));
        // Without a context menu there is no menu route to copy or paste either.
        EXPECT_EQ(camp->contextMenuPolicy(), Qt::NoContextMenu);
    }
}

TEST_F(Parola, MotivulSiAvertismentulDupaMod) {
    const struct {
        Mod mod;
        QString motiv;
        const char* avertisment;
    } cazuri[] = {{Mod::Creare, Motiv, "fisierul de recuperare"},
                  {Mod::Deschidere, Motiv, "fara registru"},
                  {Mod::Deschidere, QString(), "fara registru"}};
    for (const auto& caz : cazuri) {
        frmParola& f = Deschide(caz.mod, caz.motiv);
        // lblMotiv shows only when a reason is given, while lblMotiv's text and the accessible
        // description still equal the reason, even when it is empty.
        EXPECT_EQ(f.lblMotiv->isVisible(), !caz.motiv.isEmpty());
        EXPECT_EQ(f.lblMotiv->text(), caz.motiv);
        EXPECT_EQ(f.accessibleDescription(), caz.motiv);
        EXPECT_TRUE(f.lblAvertisment->isVisible());
        // The warning is present in both of these modes, with different wording in each.
        EXPECT_TRUE(f.lblAvertisment->text().contains(QString::fromUtf8(caz.avertisment))) << caz.avertisment;
        EXPECT_EQ(f.lblEroare->text(), QString());
        TearDown();
        SetUp();
    }
}

TEST_F(Parola, SchimbareaRefuzaCeNuPoateFiParolaNoua) {
    const QString veche = QStringLiteral("parola-de-acum"), buna = QStringLiteral("parola-noua-1");
    const struct {
        const char* nume;
        QString veche, noua, repetata;
        const char* mesaj;
        int campFocus;  // 0 the password of now, 1 the new one, 2 its repetition
    } cazuri[] = {
        {"fara parola de acum", QString(), buna, buna, "Scrieti parola de acum a registrului.", 0},
        {"noua scurta", veche, QStringLiteral("scurta7"), QStringLiteral("scurta7"),
         "Parola trebuie sa aiba cel putin 8 caractere.", 1},
        {"nerepetata", veche, buna, QString(), "Scrieti parola inca o data, in al doilea camp.", 2},
        {"nepotrivita", veche, buna, QStringLiteral("parola-noua-2"),
         "Cele doua parole nu sunt la fel. Scrieti-le din nou.", 1},
        {"la fel cu cea de acum", veche, veche, veche, "Parola noua este la fel cu cea de acum. Alegeti alta.", 1},
    };
    for (const auto& caz : cazuri) {
        frmParola& f = DeschideSchimbarea();
        Scrie(f.txtVeche, caz.veche);
        Scrie(f.txtParola, caz.noua);
        Scrie(f.txtRepeta, caz.repetata);
        // The click on OK submits from whichever field has the focus, unlike Return, which moves
        // between fields first.
        QTest::mouseClick(f.imgOK, Qt::LeftButton);
        Proceseaza();
        const QLineEdit* campuri[] = {f.txtVeche, f.txtParola, f.txtRepeta};
        EXPECT_EQ(f.lblEroare->text(), QString::fromUtf8(caz.mesaj)) << caz.nume;
        EXPECT_EQ(Focus(), campuri[caz.campFocus]) << caz.nume;
        // The field to type in again and those after it are emptied.
        for (int i = caz.campFocus; i < 3; ++i) EXPECT_EQ(campuri[i]->text(), QString()) << caz.nume << " " << i;
        EXPECT_TRUE(Deschisa()) << caz.nume;
        EXPECT_TRUE(schimbari_.empty()) << caz.nume;
        TearDown();
        SetUp();
    }
}

// Both passwords handed over with the fields already empty; a change the caller refuses keeps
// the window open with its reason, and the next try goes through.
TEST_F(Parola, SchimbareaPredaAmbeleParoleSiPrimesteRefuzul) {
    frmParola& f = DeschideSchimbarea();
    // CereSchimbarea puts the window in its third mode, which shows all three fields, hides the
    // warning and starts in the field for the password of now.
    EXPECT_EQ(f.ModCurent(), Mod::Schimbare);
    EXPECT_TRUE(f.txtVeche->isVisible());
    EXPECT_TRUE(f.txtRepeta->isVisible());
    EXPECT_FALSE(f.lblAvertisment->isVisible());
    EXPECT_EQ(Focus(), f.txtVeche);

    refuz_ = QStringLiteral("Parola sau cheia veche nu deschide registrul; registrul a ramas neschimbat.");
    // Three Returns: the first two move from field to field and the third submits.
    Tasteaza(QStringLiteral("ghicita-1"));
    Tasteaza(QStringLiteral("parola-noua-1"));
    Tasteaza(QStringLiteral("parola-noua-1"));
    // The refusal comes from the continuation, so the window stays open with refuz_ as its error.
    EXPECT_TRUE(Deschisa());
    EXPECT_EQ(f.lblEroare->text(), refuz_);
    // After a refusal the user starts again from the field for the password of now, with every
    // field emptied.
    EXPECT_EQ(Focus(), f.txtVeche);
    EXPECT_EQ(f.txtVeche->text() + f.txtParola->text() + f.txtRepeta->text(), QString());

    refuz_.clear();
    Tasteaza(QStringLiteral("parola-de-acum"));
    Tasteaza(QStringLiteral("parola-noua-1"));
    Tasteaza(QStringLiteral("parola-noua-1"));
    const std::vector<std::optional<std::pair<QString, QString>>> asteptate = {
        std::pair{QStringLiteral("ghicita-1"), QStringLiteral("parola-noua-1")},
        std::pair{QStringLiteral("parola-de-acum"), QStringLiteral("parola-noua-1")}};
    // The refused attempt is also recorded, because the continuation ran for it before refusing.
    EXPECT_EQ(schimbari_, asteptate);
    EXPECT_EQ(campuriLaRaspuns_, std::vector<QString>(2));
    EXPECT_FALSE(Deschisa());
}

TEST_F(Parola, SchimbareaAnulataNuPredaNimic) {
    frmParola& f = DeschideSchimbarea();
    QTest::keyClicks(f.txtVeche, QStringLiteral("parola-de-acum"));
    QTest::keyClicks(f.txtParola, QStringLiteral("parola-noua-1"));
    // Escape cancels even after two fields were typed, and the fields are emptied before the
    // nullopt answer.
    QTest::keyClick(Focus(), Qt::Key_Escape);
    Proceseaza();
    ASSERT_EQ(schimbari_.size(), 1u);
    EXPECT_EQ(schimbari_[0], std::nullopt);
    EXPECT_EQ(campuriLaRaspuns_[0], QString());
    EXPECT_FALSE(Deschisa());
}

// Every control has a name; Tab goes through the fields, OK, Renunta and round again.
TEST_F(Parola, NumeleSiOrdineaTastaturii) {
    const struct {
        Mod mod;
        std::vector<std::string> ordine;
    } cazuri[] = {
        {Mod::Creare, {"Parola noua", "Repetati parola", "OK", "Renunta", "Parola noua"}},
        {Mod::Deschidere, {"Parola", "OK", "Renunta", "Parola"}},
        {Mod::Schimbare, {"Parola de acum", "Parola noua", "Repetati parola", "OK", "Renunta", "Parola de acum"}},
    };
    for (const auto& caz : cazuri) {
        // Both ways of opening fill fereastra_, so TearDown and SetUp reset the window for each
        // mode.
        frmParola& f = caz.mod == Mod::Schimbare ? DeschideSchimbarea() : Deschide(caz.mod);
        EXPECT_EQ(f.accessibleName(), QStringLiteral("Parola registrului"));
        // The walk starts from the focus the window gave itself when opened, and takes one Tab
        // fewer than the expected list. The last name equal to the first shows that Tab wraps
        // round from the cancel button.
        std::vector<std::string> ordine = {Nume(Focus())};
        for (std::size_t i = 1; i < caz.ordine.size(); ++i) {
            QTest::keyClick(Focus(), Qt::Key_Tab);
            ordine.push_back(Nume(Focus()));
        }
        EXPECT_EQ(ordine, caz.ordine);
        TearDown();
        SetUp();
    }
}

}  // namespace
