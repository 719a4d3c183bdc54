// The register seen from the windows: the sheet recorded as it is filled, the register
// window (rows, search, open, new assessment, delete, export, change over time) and the
// program without a register when the setting turns it off.
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QScrollBar>
#include <QTableView>
#include <QChart>
#include <QChartView>
#include <QCategoryAxis>
#include <QValueAxis>
#include <QLineSeries>

#include <sys/stat.h>

#include <algorithm>
#include <tuple>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "report/SalvareFisaRTF.h"
#include "report/ScriereAtomica.h"
#include "registru/local/Registru.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ModelEvaluari.h"
#include "windows/Ferestre.h"
#include "windows/RegistruProgram.h"
#include "windows/TrimitereFundal.h"
#include "windows/frmDate.h"
#include "windows/frmEvolutie.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmParola.h"
#include "windows/frmRegistru.h"
#include "windows/frmSituatie.h"

#include <QDateEdit>
#include <QLocale>
#include <QTableWidget>

namespace {

class RegistruFerestre : public FixturaFerestre {
protected:
    void SetUp() override {
        FolosesteRegistrul(true);
        Porneste();
        ConfirmaDate();
    }

    static std::vector<RezumatEvaluare> Toate() {
        Registru* r = Sesiunea().Registrul().Registrul();
        if (!r) return {};
        return r->Cauta("", 100).value_or(std::vector<RezumatEvaluare>{});
    }

    static frmRegistru& DeschideRegistrul() {
        QTest::keyClick(&Principala(), Qt::Key_R);
        Proceseaza();
        return Ferestre::Instanta<frmRegistru>(Sesiunea());
    }

    static void AlegeRandul(frmRegistru& r, int rand) { r.tblEvaluari->setCurrentIndex(r.model->index(rand, 0)); }
};

TEST_F(RegistruFerestre, FisaSeInregistreazaPeMasuraCeEsteCompletata) {
    ASSERT_TRUE(Sesiunea().Registrul().Activ());
    Raspunde(0, {1, 0, 7});
    const std::vector<RezumatEvaluare> toate = Toate();
    ASSERT_EQ(toate.size(), 1u);
    EXPECT_EQ(toate[0].Stare, StareEvaluare::InLucru);
    EXPECT_EQ(toate[0].Persoana.Nume, "Popescu");

    Fisa inapoi;
    ASSERT_TRUE(Sesiunea().Registrul().Registrul()->IncarcaFisa(toate[0].Id, inapoi));
    EXPECT_EQ(inapoi.Sectiuni[0].Intrebari[0].VariantaAleasa, 1);
    EXPECT_EQ(inapoi.Sectiuni[0].Intrebari[2].VariantaAleasa, 7);
    EXPECT_TRUE(inapoi.EsteCompletata(0));
    EXPECT_FALSE(inapoi.EsteCompletata(1));
    EXPECT_EQ(inapoi.Sectiuni[0].Procent, Sesiunea().FisaCurenta().Sectiuni[0].Procent);
}

TEST_F(RegistruFerestre, FereastraArataCautaSiDeschide) {
    CompleteazaToate();
    // A second person, left half way.
    Apasa(Principala().imgFisaNoua);
    Apasa(IB().imgDa);  // sure
    Apasa(IB().imgNu);  // no saving first
    frmDate& d = Date();
    EXPECT_EQ(d.txtNumePrenumeComp->text(), QStringLiteral("Ionescu Maria"));  // proposed from the last sheet
    EXPECT_EQ(d.txtData->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    d.txtNume->setText(QString::fromUtf8("\xC8\x98tefan"));
    d.txtPrenume->setText(QStringLiteral("Ana"));
    Apasa(d.imgOK);
    Apasa(IB().imgDa);  // empty fields are fine

    frmRegistru& r = DeschideRegistrul();
    ASSERT_EQ(r.model->rowCount(), 2);
    EXPECT_EQ(r.model->Rand(0)->nume, QString::fromUtf8("\xC8\x98tefan"));  // newest first
    EXPECT_EQ(r.model->Rand(1)->progres, QStringLiteral("in lucru"));
    EXPECT_FALSE(r.model->Rand(1)->procente.value(0).isEmpty());
    EXPECT_EQ(r.lblTotal->text(), QStringLiteral("2 evaluari, 2 persoane"));
    // A register in the clear has no password to change.
    EXPECT_EQ(r.imgSchimbaParola, nullptr);

    r.txtCauta->setText(QStringLiteral("stefan"));
    ASSERT_EQ(r.model->rowCount(), 1);
    EXPECT_EQ(r.lblTotal->text(), QStringLiteral("1 evaluare, 1 persoana"));
    r.txtCauta->setText(QStringLiteral("popescu"));
    ASSERT_EQ(r.model->rowCount(), 1);

    AlegeRandul(r, 0);
    Apasa(r.imgDeschide);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmRegistru));
    EXPECT_TRUE(Principala().isVisible());
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");
    EXPECT_TRUE(Sesiunea().FisaCurenta().ToateCompletate());
    EXPECT_TRUE(Principala().lblProc[0]->isVisible());
}

// The change of password reached from the register window goes to the register, and what the
// register refuses (here a register in the clear, which has no password) is said in the
// password window, which stays open; the register is left as it was.
TEST_F(RegistruFerestre, SchimbareaParoleiRefuzataDeRegistruSeSpuneInFereastraParolei) {
    Raspunde(0, {1, 0, 7});
    frmRegistru& r = DeschideRegistrul();
    r.imgSchimbaParola_Click();
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmParola));
    frmParola& p = Ferestre::Instanta<frmParola>(Sesiunea());
    EXPECT_EQ(p.ModCurent(), frmParola::Mod::Schimbare);
    p.txtVeche->setText(QStringLiteral("parola-de-acum"));
    p.txtParola->setText(QStringLiteral("parola-noua-1"));
    p.txtRepeta->setText(QStringLiteral("parola-noua-1"));
    p.imgOK_Click();
    Proceseaza();
    EXPECT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmParola));
    EXPECT_TRUE(p.lblEroare->text().contains(QStringLiteral("nu este sigilat cu o parola")))
        << p.lblEroare->text().toStdString();
    EXPECT_EQ(p.txtVeche->text() + p.txtParola->text() + p.txtRepeta->text(), QString());
    Ferestre::Inchide(Sesiunea(), Ferestre::Id::frmParola);
    Proceseaza();
    EXPECT_EQ(Toate().size(), 1u);
    EXPECT_TRUE(Sesiunea().Registrul().Activ());
}

TEST_F(RegistruFerestre, EvaluareNouaPentruAceeasiPersoana) {
    Raspunde(0, {1, 0, 7});
    frmRegistru& r = DeschideRegistrul();
    AlegeRandul(r, 0);
    Apasa(r.imgEvaluareNoua);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmRegistru));
    EXPECT_FALSE(Principala().isVisible());
    frmDate& d = Date();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtNume->text(), QStringLiteral("Popescu"));
    EXPECT_EQ(d.txtVarsta->text(), QStringLiteral("45"));
    EXPECT_EQ(d.txtData->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(Sesiunea().FisaCurenta().Sectiuni[0].Intrebari[0].VariantaAleasa, 0);  // answers empty
    Apasa(d.imgOK);
    EXPECT_EQ(Toate().size(), 2u);  // a second assessment, the first kept
}

TEST_F(RegistruFerestre, StergereaCereConfirmare) {
    frmRegistru& r = DeschideRegistrul();
    ASSERT_EQ(r.model->rowCount(), 1);
    Apasa(r.imgSterge);  // nothing chosen yet
    EXPECT_TRUE(MB().isVisible());
    Apasa(MB().imgX);
    AlegeRandul(r, 0);
    Apasa(r.imgSterge);
    EXPECT_TRUE(IB().Mesaj().startsWith(QStringLiteral("Stergeti evaluarea pentru Popescu Ion")));
    Apasa(IB().imgNu);
    EXPECT_EQ(Toate().size(), 1u);
    Apasa(r.imgSterge);
    Apasa(IB().imgDa);
    EXPECT_TRUE(Toate().empty());
    EXPECT_EQ(r.model->rowCount(), 0);
}

// The sheets saved from the assessment are offered with it: "Nu" leaves both, "Da" deletes both.
TEST_F(RegistruFerestre, StergereaOferaSiFiseleSalvate) {
    CompleteazaToate();
    QStringList fise;
    for (const char* nume : {"/Popescu Ion.rtf", "/Popescu Ion 2.rtf"}) {
        const std::string cale = QFile::encodeName(dir_.path() + QLatin1String(nume)).toStdString();
        const std::string octeti = SalvareFisaRTF::OctetiFisa(Sesiunea().FisaCurenta(), ",");
        ScriereAtomica::ScrieFisier(cale, octeti);
        Sesiunea().Jurnalul().FisaSalvata(cale, octeti);
        fise << dir_.path() + QLatin1String(nume);
    }
    frmRegistru& r = DeschideRegistrul();
    AlegeRandul(r, 0);
    for (const bool da : {false, true}) {
        Apasa(r.imgSterge);
        const QString intrebare = IB().Mesaj();
        for (const QString& f : fise) EXPECT_TRUE(intrebare.contains(f)) << intrebare.toStdString();
        EXPECT_TRUE(intrebare.contains(QStringLiteral("Exporturile CSV facute inainte raman pe disc")))
            << intrebare.toStdString();
        Apasa(da ? IB().imgDa : IB().imgNu);
        EXPECT_EQ(Toate().size(), da ? 0u : 1u);
        for (const QString& f : fise) EXPECT_EQ(QFile::exists(f), !da) << f.toStdString() << (da ? " after Da" : "");
    }
}

// A sheet another running copy has open (its lock file held, here by the test) is shown as
// such and can be neither opened nor deleted; reopening the sheet this copy fills keeps its lock.
TEST_F(RegistruFerestre, FisaDeschisaInAltaCopieNuSeDeschideNiciNuSeSterge) {
    CompleteazaToate();
    Fisa alta = Sesiunea().FisaCurenta();
    alta.DatePersoana.Nume = "Ionescu";
    const std::optional<std::string> straina = Sesiunea().Registrul().Registrul()->IncepeEvaluare(alta, "");
    ASSERT_TRUE(straina);
    const std::string cale = Sesiunea().Registrul().Registrul()->Cale();
    QLockFile altaCopie(QString::fromStdString(cale + "." + *straina + ".lock"));
    ASSERT_TRUE(altaCopie.tryLock(0));

    frmRegistru& r = DeschideRegistrul();
    ASSERT_EQ(r.model->rowCount(), 2);
    const int randStrain = r.model->Rand(0)->id.toStdString() == *straina ? 0 : 1;
    EXPECT_EQ(r.model->Rand(randStrain)->progres, QStringLiteral("in alta copie"));
    EXPECT_EQ(r.model->Rand(1 - randStrain)->progres, QStringLiteral("in lucru"));
    AlegeRandul(r, randStrain);
    Apasa(r.imgDeschide);
    EXPECT_TRUE(MB().Mesaj().contains(QStringLiteral("alta copie"))) << MB().Mesaj().toStdString();
    Apasa(MB().imgX);
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");
    Apasa(r.imgSterge);
    Apasa(IB().imgDa);
    EXPECT_TRUE(MB().Mesaj().contains(QStringLiteral("alta copie"))) << MB().Mesaj().toStdString();
    Apasa(MB().imgX);
    EXPECT_EQ(Toate().size(), 2u);

    const std::string proprie = r.model->Rand(1 - randStrain)->id.toStdString();
    AlegeRandul(r, 1 - randStrain);
    Apasa(r.imgDeschide);
    QLockFile aDouaCopie(QString::fromStdString(cale + "." + proprie + ".lock"));
    EXPECT_FALSE(aDouaCopie.tryLock(0));
}

TEST_F(RegistruFerestre, EvolutiaSiExportul) {
    CompleteazaToate();
    Sesiunea().FisaCurenta();
    Sesiunea().Jurnalul().FisaTiparita(QStringLiteral("PDF"));  // a print makes the sheet complete
    frmRegistru& r = DeschideRegistrul();
    AlegeRandul(r, 0);
    Apasa(r.imgEvolutie);
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(e.lblTitlu->text().contains(QStringLiteral("Popescu Ion")));
    const auto serii = e.graficEvolutie->chart()->series();
    ASSERT_EQ(serii.size(), 3);  // one line per section letter
    EXPECT_EQ(static_cast<QLineSeries*>(serii[0])->count(), 1);

    qputenv("HOME", QFile::encodeName(dir_.path()));
    Apasa(r.imgExport);
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Evaluarile au fost scrise in '")))
        << MB().Mesaj().toStdString();
    const QStringList csv = QDir(dir_.path()).entryList({QStringLiteral("EVALUARI *.csv")});
    EXPECT_EQ(csv.size(), 1);
}

// With the usual umask (022), every file a run writes is the owner's alone: the register, its
// journal and lock files, the sheet saved, the export and the charts.
class FisierePrivate : public RegistruFerestre {
protected:
    void SetUp() override {
        umaskVechi_ = umask(022);
        RegistruFerestre::SetUp();
    }
    void TearDown() override { umask(umaskVechi_); }
    mode_t umaskVechi_ = 0;
};

TEST_F(FisierePrivate, FiecareFisierScrisEsteAlProprietarului) {
    CompleteazaToate();
    const std::string fisa = QFile::encodeName(dir_.path() + QStringLiteral("/Popescu Ion.rtf")).toStdString();
    const std::string octeti = SalvareFisaRTF::OctetiFisa(Sesiunea().FisaCurenta(), ",");
    ScriereAtomica::ScrieFisier(fisa, octeti);
    Sesiunea().Jurnalul().FisaSalvata(fisa, octeti);
    qputenv("HOME", QFile::encodeName(dir_.path()));
    frmRegistru& r = DeschideRegistrul();
    AlegeRandul(r, 0);
    Apasa(r.imgExport);
    Apasa(MB().imgX);
    Apasa(r.imgEvolutie);
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    Apasa(e.imgSalveazaEvolutia);
    Apasa(MB().imgX);
    Apasa(e.imgSalveazaProfilul);
    Apasa(MB().imgX);

    const QString date = dir_.path() + QStringLiteral("/date/talvenor");
    QStringList fisiere;
    for (const QString& folder : {date, dir_.path()})
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
            if (f.fileName() != QStringLiteral("resa.dat")) fisiere << f.filePath();  // the test's grid
    for (const QString& asteptat :
         {QStringLiteral("registru.sqlite"), QStringLiteral("registru.sqlite-wal"), QStringLiteral(".lock"),
          QStringLiteral("Popescu Ion.rtf"), QStringLiteral(".csv"), QStringLiteral("EVOLUTIE Popescu Ion.png"),
          QStringLiteral("PROFIL Popescu Ion.png")})
        EXPECT_TRUE(std::any_of(fisiere.begin(), fisiere.end(), [&](const QString& f) { return f.endsWith(asteptat); }))
            << asteptat.toStdString() << " not written: " << fisiere.join(QLatin1Char(' ')).toStdString();
    for (const QString& f : fisiere) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_EQ(st.st_mode & 07777, 0600u) << f.toStdString();
    }
}

// A person's series is drawn at the days it is ordered by: a sheet without a date at the day
// it was started, not at its last change (which would run the line backwards).
TEST_F(RegistruFerestre, EvolutiaDesenataLaZileleDupaCareEsteOrdonata) {
    CompleteazaToate();
    Fisa fisa = Sesiunea().FisaCurenta();
    const std::string cale = Sesiunea().Registrul().Registrul()->Cale();
    auto la = [&cale](long long ms) {
        auto d = Registru::Deschide(cale, {1000, 0, [ms] { return ms; }, SecretulFix()});
        EXPECT_TRUE(d.Registrul) << d.Mesaj;
        return std::move(d.Registrul);
    };
    fisa.DatePersoana.Data.clear();
    const std::optional<std::string> fara = la(1577880000000LL)->IncepeEvaluare(fisa, "");  // 2020-01-01
    ASSERT_TRUE(fara);
    ASSERT_TRUE(la(1798761600000LL)->MarcheazaCompleta(*fara));  // 2027-01-01
    fisa.DatePersoana.Data = "01.06.2023";
    ASSERT_TRUE(la(1798761600000LL)->InregistreazaFisaCompleta(fisa, ""));

    DateEvolutie date;
    Sesiunea().Registrul().Evolutie(RegistruProgram::Vedere::Locala, QString::fromStdString(*fara), nullptr,
                              [&date](std::optional<DateEvolutie> d) { date = d.value_or(DateEvolutie{}); });
    ASSERT_EQ(date.puncte.size(), 2u);
    EXPECT_EQ(date.puncte[0].data.date(), QDate(2020, 1, 1));
    EXPECT_EQ(date.puncte[1].data.date(), QDate(2023, 6, 1));
}

// The time axis ends at the first and the last assessment and its labels are the assessments'
// own days, each at its place (one label for two on the same day); the percentages' axis
// reaches past 100 %, so that a line at 100 % runs inside the plot; the profile names its day.
TEST_F(RegistruFerestre, AxaTimpuluiArataZileleEvaluarilor) {
    DateEvolutie date = EvolutieOptSectiuni(QStringLiteral("Sectiunea"));
    const QDate zile[] = {QDate(2026, 3, 1), QDate(2026, 3, 1), QDate(2026, 11, 30), QDate(2026, 12, 14)};
    for (const QDate& zi : zile) date.puncte.push_back({zi.startOfDay(), {{QStringLiteral("A"), 100.0}}});
    date.ziProfil = QDate(2026, 11, 30);
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    e.Afiseaza(date);
    const QList<QAbstractAxis*> axe = e.graficEvolutie->chart()->axes(Qt::Horizontal);
    ASSERT_EQ(axe.size(), 1);
    auto* axa = qobject_cast<QCategoryAxis*>(axe.front());
    ASSERT_NE(axa, nullptr);
    EXPECT_EQ(axa->min(), QDate(2026, 1, 5).startOfDay().toMSecsSinceEpoch());
    EXPECT_EQ(axa->max(), QDate(2026, 12, 14).startOfDay().toMSecsSinceEpoch());
    EXPECT_EQ(axa->categoriesLabels(),
              QStringList({QStringLiteral("05.01.2026"), QStringLiteral("01.03.2026"), QStringLiteral("30.11.2026"),
                           QStringLiteral("14.12.2026")}));
    for (const QString& eticheta : axa->categoriesLabels())
        EXPECT_EQ(axa->endValue(eticheta), QDate::fromString(eticheta, QStringLiteral("dd.MM.yyyy")).startOfDay().toMSecsSinceEpoch());
    for (QChartView* grafic : {e.graficEvolutie, e.graficProfil}) {
        const auto* procente = qobject_cast<QValueAxis*>(grafic->chart()->axes(Qt::Vertical).value(0));
        ASSERT_NE(procente, nullptr);
        EXPECT_GT(procente->max(), 100.0);
        EXPECT_LE(procente->max(), 110.0);
    }
    EXPECT_EQ(e.graficProfil->chart()->title(), QStringLiteral("Profilul din 30.11.2026"));
}

// The data as a table: every column in view without a scroll bar, the numbers right-aligned
// with the register's one decimal; the button then reads "Grafice" and the pictures' buttons go.
TEST_F(RegistruFerestre, TabelulDatelorInLoculGraficelor) {
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    e.Afiseaza(EvolutieOptSectiuni(QStringLiteral("Sectiunea")));
    e.show();
    Apasa(e.imgDate);
    Proceseaza();
    EXPECT_TRUE(e.tblDate->isVisible());
    EXPECT_FALSE(e.imgSalveazaEvolutia->isVisible());
    EXPECT_FALSE(e.imgSalveazaProfilul->isVisible());
    EXPECT_EQ(e.imgDate->accessibleName(), QStringLiteral("Grafice"));
    EXPECT_EQ(e.imgDate->CheieAfisata(), QStringLiteral("btngrafice1"));
    EXPECT_FALSE(e.tblDate->horizontalScrollBar()->isVisible());
    const int ultima = e.tblDate->columnCount() - 1;
    EXPECT_LE(e.tblDate->columnViewportPosition(ultima) + e.tblDate->columnWidth(ultima), e.tblDate->viewport()->width());
    const QTableWidgetItem* celula = e.tblDate->item(0, 1);  // B: 10 %
    ASSERT_NE(celula, nullptr);
    EXPECT_EQ(celula->text(), FunctiiGenerale::TextProcentScurt(10.0f));
    EXPECT_EQ(celula->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    Apasa(e.imgDate);
    EXPECT_TRUE(e.graficEvolutie->isVisible());
    EXPECT_TRUE(e.imgSalveazaEvolutia->isVisible());
    EXPECT_EQ(e.imgDate->accessibleName(), QStringLiteral("Date"));
}

// Eight sections: eight lines apart in colour and in grey (printed), each named by its
// section's title.
TEST_F(RegistruFerestre, GraficulCuOptSectiuniAreLiniiDeosebite) {
    const DateEvolutie date = EvolutieOptSectiuni(QStringLiteral("Sectiunea"));
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    e.Afiseaza(date);
    const auto serii = e.graficEvolutie->chart()->series();
    ASSERT_EQ(serii.size(), 8);
    for (int a = 0; a < 8; ++a) {
        const auto* linie = static_cast<QLineSeries*>(serii[a]);
        const QChar litera = QChar::fromLatin1(static_cast<char>('A' + a));
        EXPECT_EQ(linie->name(), QString(litera) + QStringLiteral(". Sectiunea ") + litera);
        for (int b = 0; b < a; ++b) {
            const QPen pa = linie->pen(), pb = static_cast<QLineSeries*>(serii[b])->pen();
            EXPECT_NE(pa.color(), pb.color()) << a << " " << b;
            EXPECT_GE(std::abs(qGray(pa.color().rgb()) - qGray(pb.color().rgb())), 15) << a << " " << b;
        }
    }
}

class RegistruOptSectiuni : public RegistruFerestre {
protected:
    void SetUp() override {
        FolosesteRegistrul(true);
        Porneste(GrilaDeTest::Sectiuni(8));
        ConfirmaDate();
    }
};

// Eight sections: every column is in the table's width, no horizontal scroll bar.
TEST_F(RegistruOptSectiuni, TabelulArataToateColoaneleFaraDerulareOrizontala) {
    frmRegistru& r = DeschideRegistrul();
    ASSERT_EQ(r.model->columnCount(), ModelEvaluari::PrimaSectiune + 8);
    Proceseaza();
    EXPECT_EQ(r.tblEvaluari->horizontalScrollBar()->maximum(), 0);
    const int ultima = r.model->columnCount() - 1;
    EXPECT_LE(r.tblEvaluari->columnViewportPosition(ultima) + r.tblEvaluari->columnWidth(ultima),
              r.tblEvaluari->viewport()->width());
    for (int c = 0; c < r.model->columnCount(); ++c)
        EXPECT_TRUE(r.tblEvaluari->isColumnHidden(c) || r.tblEvaluari->columnWidth(c) >= 36) << c;
    // A percentage with its decimal is never cut.
    const int procent = r.tblEvaluari->fontMetrics().horizontalAdvance(FunctiiGenerale::TextProcentScurt(100.0f));
    for (int c = ModelEvaluari::PrimaSectiune; c <= ultima; ++c)
        EXPECT_GE(r.tblEvaluari->columnWidth(c), procent + 8) << c << " " << procent;  // with the cell's margins
}

// On a screen 1024 pixels wide the window is wide enough for a name of 20 characters, a
// first name of 15 and an evaluator of 20, beside eight sections.
TEST_F(RegistruOptSectiuni, NumeleIntregiPeUnEcranDe1024) {
    frmRegistru& r = DeschideRegistrul();
    const int necesara = r.LatimeTabelNecesara();
    EXPECT_LE(necesara + r.width() - r.tblEvaluari->width(), 1024);
    r.AsazaColoanele(necesara);
    const std::pair<int, const char*> texte[] = {{ModelEvaluari::Nume, "Gheorghiu-Dumitrescu"},
                                                 {ModelEvaluari::Prenume, "Maria Magdalena"},
                                                 {ModelEvaluari::Evaluator, "Ionescu-Popa Mihaela"},
                                                 {ModelEvaluari::Data, "28.08.2026"},
                                                 {ModelEvaluari::Progres, "in lucru"}};
    for (const auto& [coloana, text] : texte)
        EXPECT_GE(r.tblEvaluari->columnWidth(coloana),
                  r.tblEvaluari->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 8)
            << text;
    int total = 0;
    for (int c = 0; c < r.model->columnCount(); ++c) total += r.tblEvaluari->isColumnHidden(c) ? 0 : r.tblEvaluari->columnWidth(c);
    EXPECT_LE(total, necesara);
}

// A section's cell shows one decimal and its tooltip two, with the run's separator; the
// header's tooltip and its name for a screen reader are the section's title.
TEST_F(RegistruFerestre, ProcenteCuOZecimalaSiTitlurileInCap) {
    CompleteazaToate();
    frmRegistru& r = DeschideRegistrul();
    ASSERT_EQ(r.model->rowCount(), 1);
    const Fisa& fisa = Sesiunea().FisaCurenta();
    const QString separator = QString::fromStdString(FunctiiGenerale::SeparatorZecimal());
    for (int s = 0; s < fisa.NrSectiuni; ++s) {
        const QModelIndex celula = r.model->index(0, ModelEvaluari::PrimaSectiune + s);
        const QString scurt = celula.data(Qt::DisplayRole).toString();
        EXPECT_EQ(scurt, FunctiiGenerale::TextProcentScurt(fisa.Sectiuni[s].Procent));
        EXPECT_EQ(scurt.indexOf(separator), scurt.size() - 3) << scurt.toStdString();
        EXPECT_EQ(celula.data(Qt::ToolTipRole).toString(), FunctiiGenerale::TextProcentAfisat(fisa.Sectiuni[s].Procent));
        const QString titlu = QString::fromStdString(fisa.Sectiuni[s].Titlu);
        for (int rol : {int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
            EXPECT_EQ(r.model->headerData(ModelEvaluari::PrimaSectiune + s, Qt::Horizontal, rol).toString(), titlu);
    }
}

// One decimal separator in every window of a run, the locale's: the register's cells and
// tooltips and the office's figures alike.
TEST_F(RegistruFerestre, UnSingurSeparatorZecimalInFerestre) {
    CompleteazaToate();
    Sesiunea().Jurnalul().FisaTiparita(QStringLiteral("PDF"));  // complete
    frmRegistru& r = DeschideRegistrul();
    frmSituatie::Arata(Sesiunea(), RegistruProgram::Vedere::Locala);
    frmSituatie* s = Ferestre::DacaExista<frmSituatie>(Sesiunea());
    ASSERT_NE(s, nullptr);
    s->dtDe->setDate(QDate(2000, 1, 1));
    for (const auto& [limba, separator, altul] :
         {std::tuple{QLocale::C, '.', ','}, std::tuple{QLocale::Romanian, ',', '.'}}) {
        QLocale::setDefault(QLocale(limba));
        r.Reincarca();
        Apasa(s->imgCalculeaza);
        const QModelIndex celula = r.model->index(0, ModelEvaluari::PrimaSectiune);
        // The tooltip drops trailing zeros ("100%"): it only must not hold the other separator.
        EXPECT_FALSE(celula.data(Qt::ToolTipRole).toString().contains(QLatin1Char(altul)));
        QStringList texte{celula.data(Qt::DisplayRole).toString()};
        ASSERT_GT(s->tabele[2]->rowCount(), 0);
        // The percentages' columns (the count of outliers is a whole number).
        for (int c = 2; c < s->tabele[2]->columnCount(); ++c)
            if (s->tabele[2]->horizontalHeaderItem(c)->text() != QStringLiteral("Atipice"))
                texte << s->tabele[2]->item(0, c)->text();
        for (const QString& text : texte) {
            EXPECT_TRUE(text.contains(QLatin1Char(separator))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1Char(altul))) << text.toStdString();
        }
    }
    QLocale::setDefault(QLocale::system());
}

TEST(TextTotal, EvaluariSiPersoane) {
    const struct {
        long long evaluari, persoane;
        const char* text;
    } cazuri[] = {
        {0, 0, "0 evaluari, 0 persoane"},
        {1, 1, "1 evaluare, 1 persoana"},
        {301, 154, "301 evaluari, 154 de persoane"},
        {20, 19, "20 de evaluari, 19 persoane"},
        {1200, 1119, "1200 de evaluari, 1119 persoane"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(frmRegistru::TextTotal(c.evaluari, c.persoane).toStdString(), c.text) << c.evaluari;
}

// Without a team register the window is as it always was: no mark, count, send or team view.
TEST_F(RegistruFerestre, FaraRegistrulEchipeiNimicDinEl) {
    EXPECT_EQ(Sesiunea().Registrul().Trimiterea(), nullptr);
    frmRegistru& r = DeschideRegistrul();
    EXPECT_TRUE(r.tblEvaluari->isColumnHidden(ModelEvaluari::Trimisa));
    EXPECT_EQ(r.lblNetrimise, nullptr);
    EXPECT_EQ(r.imgTrimite, nullptr);
    EXPECT_EQ(r.imgEchipa, nullptr);
    EXPECT_EQ(r.imgMele, nullptr);
}

// What a send the user asked for says: Romanian counts 20 and more with "de".
TEST(TextTrimise, NumarulSiCuvinteleLui) {
    const struct {
        long long trimise;
        const char* text;
    } cazuri[] = {
        {0, "Nu era nicio evaluare de trimis in registrul echipei."},
        {1, "A fost trimisa o evaluare in registrul echipei."},
        {2, "Au fost trimise 2 evaluari in registrul echipei."},
        {19, "Au fost trimise 19 evaluari in registrul echipei."},
        {20, "Au fost trimise 20 de evaluari in registrul echipei."},
        {101, "Au fost trimise 101 evaluari in registrul echipei."},
        {119, "Au fost trimise 119 evaluari in registrul echipei."},
        {120, "Au fost trimise 120 de evaluari in registrul echipei."},
        {200, "Au fost trimise 200 de evaluari in registrul echipei."},
    };
    for (const auto& c : cazuri) EXPECT_EQ(TrimitereFundal::TextTrimise(c.trimise).toStdString(), c.text) << c.trimise;
}

// A register path that is a link (another user could have planted it) is refused: the program
// says why and goes on without a register, and the link's target is left as it was.
class RegistruPrinLegatura : public FixturaFerestre {};

TEST_F(RegistruPrinLegatura, EsteRefuzatSiProgramulMergeFaraRegistru) {
    FolosesteRegistrul(true);
    const QString tinta = dir_.path() + QStringLiteral("/tinta.sqlite");
    const QString legatura = dir_.path() + QStringLiteral("/registru.sqlite");
    {
        QFile f(tinta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("al altcuiva");
    }
    ASSERT_TRUE(QFile::link(tinta, legatura));
    {
        QFile setari(dir_.path() + QStringLiteral("/config/talvenor/talvenor.conf"));
        ASSERT_TRUE(setari.open(QIODevice::Append));
        setari.write("cale=" + QFile::encodeName(legatura) + "\n");
    }
    Porneste();
    EXPECT_FALSE(Sesiunea().Registrul().Activ());
    EXPECT_TRUE(MB().Mesaj().contains(QStringLiteral("legatura simbolica"))) << MB().Mesaj().toStdString();
    Apasa(MB().imgX);
    ConfirmaDate();
    Raspunde(0, {1, 0, 7});
    QFile f(tinta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("al altcuiva"));
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*.sqlite*")}, QDir::Files | QDir::System).size(), 2);
}

// The setting turns the register off (the fixture's default).
class FaraRegistru : public FixturaFerestre {
protected:
    void SetUp() override { Porneste(); }
};

TEST_F(FaraRegistru, ProgramulMergeCaInainteSiNuScrieNimic) {
    EXPECT_FALSE(Sesiunea().Registrul().Activ());
    EXPECT_TRUE(Date().txtData->text().isEmpty());  // nothing proposed
    ConfirmaDate();
    Raspunde(0, {1, 0, 7});
    QTest::keyClick(&Principala(), Qt::Key_R);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmRegistru));
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Registrul evaluarilor nu este folosit")));
    EXPECT_FALSE(QDir(dir_.path() + QStringLiteral("/date/talvenor")).exists());
}

}  // namespace
