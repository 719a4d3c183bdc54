/*
 * Shows an office summary of the assessments in the personal or the team register for a chosen
 * period: totals, a box chart per section, a bar chart per month and seven tables, with printing
 * or PDF, a CSV of the people due for reassessment and a pseudonymised statistical export. Arata
 * shows the window and calls Afiseaza, which hands CitesteRegistrul to the register and, in the
 * callback, keeps the assessments, section titles and correction requests before computing once.
 * Calculeaza combines that stored data with the current dates. AfiseazaSituatia keeps the result
 * in situatie_, which printing, the PDF and the CSV read. After the first read, every date change
 * recomputes on its own.
 */
#include "windows/frmSituatie.h"
#include "windows/Sesiune.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "core/Erori.h"
#include "print/DesenRaport.h"
#include "registru/birou/CheiePseudonim.h"
#include "registru/birou/ExportStatistica.h"
#include "registru/birou/RaportSituatie.h"
#include "registru/SetariRegistru.h"
#include "report/ScriereAtomica.h"
#include "windows/Controale.h"
#include "windows/CorecturiProgram.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Grafice.h"
#include "windows/frmIB.h"

namespace {

const QColor CuloareEticheta(0, 0, 192);
QFont FontEticheta() { return Infatisare::Font(QStringLiteral("Arial"), 9.75, true); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// What the window reads of a register: every assessment and the sections' titles of their grids.
struct Citite {
    // Stays false when SituatieBirou::Citeste fails; titluri and cereri are then left empty and
    // only eroare is filled.
    bool citit = false;
    std::string eroare;
    std::vector<RezumatEvaluare> evaluari;
    std::map<SituatieBirou::CheieSectiune, std::string> titluri;
    std::vector<CerereCorectura> cereri;  // the team register's requests for correction
};

// Reads section titles and correction requests only after the assessments were read, so a failed
// read costs one call and carries the register's last error text, which may be empty.
Citite CitesteRegistrul(CititorRegistru& registru) {
    Citite c;
    c.citit = SituatieBirou::Citeste(registru, c.evaluari);
    if (c.citit)
        c.titluri = SituatieBirou::Titluri(SituatieBirou::Grile(registru, c.evaluari));
    if (c.citit) c.cereri = CorecturiProgram::AleEchipei(registru);
    if (!c.citit)
        c.eroare = registru.UltimaEroare();
    return c;
}

// Packs a day as yyyymmdd in one integer; month and day are below 100, so comparing the integers
// orders the days as dates do.
int Zi(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// Makes a date box placed in twips that shows its date as dd.MM.yyyy and opens a calendar on
// demand.
QDateEdit* CampData(QWidget* parinte, const QDate& data, const QRect& twips) {
    auto* camp = new QDateEdit(data, parinte);
    camp->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    camp->setCalendarPopup(true);
    camp->setGeometry(Infatisare::DinTwips(twips.x(), twips.y(), twips.width(), twips.height()));
    // A screen reader takes a spin box's value from its "value" property, which a date box has
    // not: it reads the date as it is written.
    const auto valoare = [camp] { camp->setProperty("value", camp->text()); };
    // Called once here so the property holds the first date before any change signal arrives.
    valoare();
    QObject::connect(camp, &QDateEdit::dateChanged, camp, valoare);
    return camp;
}

// Adds the series and both axes to the chart before attaching them; a series can only attach to
// axes its chart already holds.
void Ataseaza(QChart* grafic, QAbstractSeries* serie, const QStringList& categorii, QValueAxis* axaY) {
    grafic->addSeries(serie);
    auto* axaX = new QBarCategoryAxis;
    axaX->append(categorii);
    grafic->addAxis(axaX, Qt::AlignBottom);
    grafic->addAxis(axaY, Qt::AlignLeft);
    serie->attachAxis(axaX);
    serie->attachAxis(axaY);
}

// One box per section: quartiles and median of the complete assessments, whiskers to the
// furthest values within 1.5 times the box's height, the values beyond as points.
QChart* GraficSectiuni(const SituatieBirou::Situatie& s) {
    QChart* grafic = Grafice::GraficNou(QStringLiteral("Procentele sectiunilor (evaluari complete)"));
    auto* cutii = new QBoxPlotSeries;
    auto* atipice = new QScatterSeries;
    atipice->setName(QStringLiteral("Valori atipice"));
    atipice->setMarkerSize(6);
    atipice->setColor(QColor(200, 60, 40));
    atipice->setBorderColor(QColor(200, 60, 40));
    QStringList litere;
    for (const SituatieBirou::Distributie& d : s.Sectiuni) {
        const QString litera = Q(d.Sectiune.second);
        cutii->append(new QBoxSet(d.MustataJos, d.Q1, d.Mediana, d.Q3, d.MustataSus, litera));
        // litere.size() is the index the current box is about to take, so each outlier sits on the
        // x of its own section's box.
        for (double v : d.Atipice) atipice->append(static_cast<qreal>(litere.size()), v);
        litere << litera;
    }
    auto* axaY = new QValueAxis;
    axaY->setRange(0, 100);
    axaY->setLabelFormat(QStringLiteral("%d%%"));
    axaY->setTickCount(6);
    Ataseaza(grafic, cutii, litere, axaY);
    grafic->addSeries(atipice);
    // The outliers share the box series' axes, so their values use the same 0 to 100 scale and the
    // same category positions.
    for (QAbstractAxis* axa : cutii->attachedAxes()) atipice->attachAxis(axa);
    grafic->legend()->hide();
    return grafic;
}

// What the letters under the boxes stand for: "A. Autonomie   B. Comunicare ...".
QString CheieLitere(const SituatieBirou::Situatie& s) {
    QStringList cheie;
    for (const SituatieBirou::Distributie& d : s.Sectiuni) {
        const QString litera = Q(d.Sectiune.second), text = Q(d.Titlu);
        // A title breaks only before the next one.
        cheie << QString(text.startsWith(litera) ? text : litera + QStringLiteral(" = ") + text)
                     .replace(QLatin1Char(' '), QChar::Nbsp);
    }
    // Only the separators hold ordinary spaces, so the wrapping label breaks between entries and
    // never inside one.
    return cheie.join(QStringLiteral(";  "));
}

// A step for the count axis: 1, 2, 5, 10, 20, 50 ... so that at most six steps reach the
// greatest count.
long long PasNumarare(long long maxim) {
    // Tries 1, 2, 5, then 10, 20, 50 and so on until the greatest count needs at most six steps.
    // For 37: 1 gives 37 steps, 2 gives 19, 5 gives 8 and 10 gives 4, so the step is 10.
    for (long long zeci = 1;; zeci *= 10)
        for (long long pas : {zeci, 2 * zeci, 5 * zeci})
            if ((maxim + pas - 1) / pas <= 6) return pas;
}

// Every how many months a label fits under the bars (1, 2, 3, 4, 6, 12, 24 ...): the
// labels are "mm.yyyy", upright, at a month that begins a quarter or a half year when they
// thin out.
int PasLuni(int luni, double latime, double latimeEticheta) {
    // For 36 months, width 600 and label width 50: step 1 needs 1800, step 2 needs 900 and step 3
    // needs 600, which fits, so every third month is labelled.
    for (int pas : {1, 2, 3, 4, 6, 12})
        if ((luni + pas - 1) / pas * latimeEticheta <= latime) return pas;
    // Beyond a year, the step grows by whole years, so the labels stay on January.
    int pas = 24;
    while ((luni + pas - 1) / pas * latimeEticheta > latime) pas += 12;
    return pas;
}

QChart* GraficLuni(const SituatieBirou::Situatie& s, double latime) {
    QChart* grafic = Grafice::GraficNou(QStringLiteral("Evaluari pe luni"));
    auto* toate = new QBarSet(QStringLiteral("Evaluari"));
    auto* complete = new QBarSet(QStringLiteral("Complete"));
    // Starts at 1 so an empty period or one with no assessments still gets a positive axis range
    // and step.
    long long maxim = 1;
    for (const SituatieBirou::Numarare& n : s.PeLuni) {
        *toate << static_cast<qreal>(n.Evaluari);
        *complete << static_cast<qreal>(n.Complete);
        maxim = std::max(maxim, n.Evaluari);
    }
    auto* bare = new QBarSeries;
    bare->append(toate);
    bare->append(complete);
    grafic->addSeries(bare);

    // The months under the bars (one bar group at each whole number).
    const QFont font = Infatisare::Font(QStringLiteral("Arial"), 7.5, false);
    auto* axaX = new QCategoryAxis;
    axaX->setLabelsFont(font);
    axaX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axaX->setGridLineVisible(false);
    const int n = static_cast<int>(s.PeLuni.size());
    // Each month's bar group sits at its index, so the axis spans half a step on either side. With
    // no months it spans -0.5 to 0.5.
    axaX->setRange(-0.5, std::max(0, n - 1) + 0.5);
    axaX->setStartValue(-0.5);
    // The width of "00.0000" in the label font, plus 10 pixels of gap, stands for any "mm.yyyy"
    // label.
    const int pas = PasLuni(n, latime, QFontMetricsF(font).horizontalAdvance(QStringLiteral("00.0000")) + 10);
    for (int i = 0; i < n; ++i) {
        const SituatieBirou::Numarare& luna = s.PeLuni[static_cast<std::size_t>(i)];
        // Luna holds the year times 100 plus the month. With step 3, months 1, 4, 7 and 10 are
        // labelled. With step 24, only January of years divisible by 2 is.
        if (pas <= 12 ? (luna.Luna % 100 - 1) % pas == 0 : luna.Luna % 100 == 1 && luna.Luna / 100 % (pas / 12) == 0)
            axaX->append(Q(luna.Cheie), i);
    }
    grafic->addAxis(axaX, Qt::AlignBottom);
    bare->attachAxis(axaX);

    // Whole numbers only.
    auto* axaY = new QValueAxis;
    const long long pasY = PasNumarare(maxim);
    // Rounds the top up to a whole step: a greatest count of 37 with step 10 gives a range of 0 to
    // 40.
    axaY->setRange(0, static_cast<qreal>((maxim + pasY - 1) / pasY * pasY));
    axaY->setTickType(QValueAxis::TicksDynamic);
    axaY->setTickAnchor(0);
    axaY->setTickInterval(static_cast<qreal>(pasY));
    axaY->setMinorTickCount(0);
    axaY->setLabelFormat(QStringLiteral("%d"));
    grafic->addAxis(axaY, Qt::AlignLeft);
    bare->attachAxis(axaY);
    return grafic;
}

void Umple(QTableWidget* t, const RaportCifre::Tabel& tabel) {
    // clear drops the old items and headers, so a table can change shape between periods.
    t->clear();
    t->setColumnCount(static_cast<int>(tabel.Cap.size()));
    t->setRowCount(static_cast<int>(tabel.Randuri.size()));
    QStringList cap;
    for (const std::string& c : tabel.Cap) cap << Q(c);
    t->setHorizontalHeaderLabels(cap);
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c)
            t->setItem(
                r, c, new QTableWidgetItem(Q(tabel.Randuri[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    // The last column takes what is left; a long cell in it (the sections that moved) goes on
    // over more lines instead of being cut, once the table is shown at its width.
    if (t->columnCount() > 0) t->horizontalHeader()->setSectionResizeMode(t->columnCount() - 1, QHeaderView::Stretch);
    // Column widths come from the new contents after the last column is set to stretch.
    t->resizeColumnsToContents();
}

QTableWidget* TabelNou(QWidget* parinte) {
    auto* t = new QTableWidget(parinte);
    // The lists are read-only and select whole rows. Wrapping lets the last column's long cells go
    // over several lines.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(20);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setFont(Infatisare::Font(QStringLiteral("Arial"), 9, false));
    t->setWordWrap(true);
    return t;
}

QString Data() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Catches only EroareRulare, shows its details and reports false. The path is turned into the file
// system's encoding first.
bool ScrieFisier(Sesiune& sesiune_, const QString& cale, const std::string& continut) {
    try {
        ScriereAtomica::ScrieFisier(QFile::encodeName(cale).toStdString(), continut);
        return true;
    } catch (const EroareRulare& e) {
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), Q(e.Detalii()));
        return false;
    }
}

}  // namespace

frmSituatie::frmSituatie(Sesiune& sesiune)
    : FereastraSkin(15000, 10800, Infatisare::ListaImagini::Data1, QStringLiteral("frmsituatie")),
      sesiune_(sesiune),
      registru_(sesiune.Registrul()) {
    setWindowTitle(QStringLiteral("Situatia biroului"));
    CreeazaControale();
    CreeazaButoanele();
    // The help list of keys; each entry pairs the key with what it does in this window.
    SeteazaTaste({{QStringLiteral("Tab, Shift+Tab"),
                   QStringLiteral("controlul urmator / anterior (intr-o data: ziua, luna, anul), si afara din tabel")},
                  {QStringLiteral("Sageti in tabel"), QStringLiteral("celula urmatoare")},
                  {QStringLiteral("Ctrl+Tab in liste"), QStringLiteral("lista urmatoare")},
                  {QStringLiteral("Enter"), QStringLiteral("calculeaza pentru perioada aleasa")},
                  {QStringLiteral("Ctrl+P"), QStringLiteral("tipareste situatia")},
                  {QStringLiteral("Escape"), QStringLiteral("inchide fereastra")}});
    CentreazaPeEcran();
}

void frmSituatie::Arata(Sesiune& sesiune, RegistruProgram::Vedere vedere) {
    // Instanta gives the session's single window of this kind. The register is read again each
    // time it is shown, then the window is raised and focused.
    frmSituatie& fereastra = Ferestre::Instanta<frmSituatie>(sesiune);
    fereastra.show();
    fereastra.Afiseaza(vedere);
    fereastra.raise();
    fereastra.activateWindow();
}

void frmSituatie::CreeazaControale() {
    lblCaption = Controale::Eticheta(this, QStringLiteral("Situatia biroului"), QRect(840, 0, 13050, 300),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    // The period starts as the whole current year.
    const int an = QDate::currentDate().year();
    QLabel* de = Controale::Eticheta(this, QStringLiteral("De la:"), QRect(450, 720, 900, 300), FontEticheta(),
                                     CuloareEticheta, Qt::AlignRight);
    dtDe = CampData(this, QDate(an, 1, 1), QRect(1440, 660, 1800, 360));
    Accesibilitate::LeagaEticheta(de, dtDe);
    QLabel* pana = Controale::Eticheta(this, QStringLiteral("Pana la:"), QRect(3330, 720, 1050, 300), FontEticheta(),
                                       CuloareEticheta, Qt::AlignRight);
    dtPana = CampData(this, QDate(an, 12, 31), QRect(4470, 660, 1800, 360));
    Accesibilitate::LeagaEticheta(pana, dtPana);
    for (QDateEdit* camp : {dtDe, dtPana})
        connect(camp, &QDateEdit::dateChanged, this, &frmSituatie::PerioadaSchimbata);
    lblRegistru = Controale::Eticheta(this, QString(), QRect(8400, 720, 5400, 300), FontEticheta(), CuloareEticheta,
                                      Qt::AlignRight);
    lblIncarca = Controale::Eticheta(this, QString(), QRect(8400, 720, 2400, 300), FontEticheta(), CuloareEticheta,
                                     Qt::AlignLeft);
    // The waiting indicator writes in lblIncarca and must exist before the guard that holds a
    // reference to it; every register read of this window goes through the guard.
    asteptare = std::make_unique<IndicatorAsteptare>(*this, *lblIncarca);
    garda = std::make_unique<GardaCereri>(*asteptare);
    lblTotaluri = Controale::Eticheta(this, QString(), QRect(450, 1260, 14100, 300), FontEticheta(), QColor(0, 0, 128),
                                      Qt::AlignLeft);
    graficSectiuni = Grafice::Vedere(this, QRect(300, 1650, 6900, 3810));
    lblCheie =
        Controale::Eticheta(this, QString(), QRect(450, 5490, 6750, 600),
                            Infatisare::Font(QStringLiteral("Arial"), 7.5, false), QColor(0, 0, 128), Qt::AlignLeft);
    lblCheie->setWordWrap(true);
    graficLuni = Grafice::Vedere(this, QRect(7350, 1650, 7350, 4350));
    tabListe = new QTabWidget(this);
    tabListe->setGeometry(Infatisare::DinTwips(300, 6150, 14400, 3780));
    Accesibilitate::Numeste(tabListe, QStringLiteral("Listele situatiei"));
    connect(tabListe, &QTabWidget::currentChanged, this, &frmSituatie::FilaAleasa);
    // The order of these seven tabs must match the order of the lists built in AfiseazaSituatia,
    // which fills the tables by index.
    for (const char* titlu :
         {"Pe evaluatori", "Pe luni", "Sectiuni", "Schimbari (10 puncte)", "De reevaluat", "Posibile duplicate",
          "Cereri de corectura"}) {
        tabele.push_back(TabelNou(tabListe));
        tabListe->addTab(tabele.back(), QString::fromLatin1(titlu));
        Accesibilitate::Numeste(tabele.back(), QString::fromLatin1(titlu));
    }
    // Sizes the tables once, before any data, so the hidden pages start with no size.
    FilaAleasa(tabListe->currentIndex());
    const std::pair<QChartView*, std::pair<const char*, const char*>> grafice[] = {
        {graficSectiuni,
         {"Procentele sectiunilor",
          "Pentru fiecare sectiune, mediana, quartilele, mustatile (pana la 1,5 "
          "inaltimi ale cutiei) si valorile atipice ale procentelor evaluarilor "
          "complete din perioada; aceleasi cifre sunt in fila Sectiuni."}},
        {graficLuni,
         {"Evaluari pe luni",
          "Numarul evaluarilor din fiecare luna a perioadei; aceleasi cifre sunt in fila Pe luni."}}};
    for (const auto& [grafic, text] : grafice) {
        // The chart and its drawing area read alike.
        for (QWidget* w : {static_cast<QWidget*>(grafic), grafic->viewport()})
            Accesibilitate::Numeste(w, QString::fromLatin1(text.first), QString::fromLatin1(text.second));
    }
}

void frmSituatie::CreeazaButoanele() {
    // The top of the bottom row of buttons, in the same units as the other rectangles.
    const int sus = 10080;
    imgCalculeaza = new ButonImagine(QStringLiteral("btncalculeaza"), this, QRect(6450, 660, 1800, 405));
    imgTipareste = new ButonImagine(QStringLiteral("btntipareste"), this, QRect(450, sus, 1455, 390));
    imgExport = new ButonImagine(QStringLiteral("btnexportreevaluat"), this, QRect(2100, sus, 2400, 405));
    imgStatistica = new ButonImagine(QStringLiteral("btnstatistica"), this, QRect(4680, sus, 2040, 405));
    imgX = new ButonImagine(QStringLiteral("btnx"), this, QRect(14100, 270, 735, 720));
    const std::pair<ButonImagine*, const char*> nume[] = {{imgCalculeaza, "Calculeaza"},
                                                          {imgTipareste, "Tipareste"},
                                                          {imgExport, "Export, de reevaluat"},
                                                          {imgStatistica, "Date statistice"}};
    for (const auto& [buton, text] : nume) Accesibilitate::Numeste(buton, QString::fromLatin1(text));
    connect(imgCalculeaza, &ButonImagine::clicked, this, &frmSituatie::imgCalculeaza_Click);
    connect(imgTipareste, &ButonImagine::clicked, this, &frmSituatie::imgTipareste_Click);
    connect(imgExport, &ButonImagine::clicked, this, &frmSituatie::imgExport_Click);
    connect(imgStatistica, &ButonImagine::clicked, this, &frmSituatie::imgStatistica_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmSituatie::imgX_Click);
}

// Corrections are counted from the team's requests over the same interval as the assessments.
SituatieBirou::Situatie frmSituatie::Calculeaza() const {
    const SituatieBirou::Parametri p = Parametrii();
    SituatieBirou::Situatie s = SituatieBirou::Calculeaza(evaluari_, p);
    s.Corecturi = SituatieBirou::Corecturi(cereri_, p.Intervalul);
    return s;
}

SituatieBirou::Parametri frmSituatie::Parametrii() const {
    SituatieBirou::Parametri p;
    p.Intervalul = {Zi(dtDe->date()), Zi(dtPana->date())};
    p.Azi = Zi(QDate::currentDate());
    // The reassessment period in months is read from the settings at each computation, so a
    // changed setting applies on the next change of dates.
    p.LuniReevaluare = SetariRegistru::Citeste().LuniReevaluare;
    p.Titluri = titluri_;
    return p;
}

void frmSituatie::Afiseaza(RegistruProgram::Vedere vedere) {
    vedere_ = vedere;
    lblRegistru->setText(vedere == RegistruProgram::Vedere::Echipa ? QStringLiteral("Registrul echipei")
                                                                   : QStringLiteral("Registrul meu"));
    // On failure, the stored data and citit_ stay as they were; a failure with an empty error text
    // shows nothing.
    registru_.Citeste<Citite>(vedere, garda.get(), CitesteRegistrul, [this](Citite c) {
        if (!c.citit) {
            if (!c.eroare.empty()) FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), Q(c.eroare));
            return;
        }
        evaluari_ = std::move(c.evaluari);
        titluri_ = std::move(c.titluri);
        cereri_ = std::move(c.cereri);
        citit_ = true;
        // Goes through the button's handler so a period that ends before it begins gets the same
        // message as a click.
        imgCalculeaza_Click();
    });
}

// The lists not shown have no size: a screen reader takes a cell as showing when it lies within
// its table, and a page of the tabs keeps its place when hidden. The list shown takes the
// page's room and its rows the height their wrapped text needs.
void frmSituatie::FilaAleasa(int fila) {
    // Only the index of the chosen tab gets the page's contents rectangle; every other table is
    // shrunk to 0 by 0.
    for (std::size_t k = 0; k < tabele.size(); ++k) {
        QTableWidget* t = tabele[k];
        if (static_cast<int>(k) != fila) {
            t->resize(0, 0);
            continue;
        }
        t->setGeometry(t->parentWidget()->contentsRect());
        t->resizeRowsToContents();
    }
}

// The figures follow the dates as they are typed or picked; a period that ends before it
// begins is only named until it is mended.
void frmSituatie::PerioadaSchimbata() {
    // Before the first successful read there is nothing to compute from, so date changes are
    // ignored.
    if (!citit_) return;
    if (dtPana->date() < dtDe->date()) {
        lblTotaluri->setText(QStringLiteral("Data de inceput este dupa data de sfarsit."));
        return;
    }
    AfiseazaSituatia(Calculeaza());
}

void frmSituatie::AfiseazaSituatia(const SituatieBirou::Situatie& s) {
    // Kept so that printing, the PDF and the CSV use the figures on screen, not the dates as
    // edited since.
    situatie_ = s;
    lblTotaluri->setText(QStringLiteral("Perioada %1: %2 evaluari, %3 complete, %4 persoane evaluate.")
                             .arg(Q(RaportSituatie::TextPerioada(s.Intervalul)))
                             .arg(s.Evaluari)
                             .arg(s.Complete)
                             .arg(s.Persoane));
    Grafice::InlocuiesteGraficul(graficSectiuni, GraficSectiuni(s));
    lblCheie->setText(CheieLitere(s));
    // The bars' width: the view's less the count axis and the margins.
    Grafice::InlocuiesteGraficul(graficLuni, GraficLuni(s, graficLuni->width() - 70.0));
    const RaportCifre::Tabel liste[] = {RaportSituatie::PeEvaluatori(s), RaportSituatie::PeLuni(s),
                                        RaportSituatie::Sectiuni(s, FunctiiGenerale::SeparatorZecimal()),
                                        RaportSituatie::Schimbari(s, FunctiiGenerale::SeparatorZecimal()),
                                        RaportSituatie::Scadente(s),     RaportSituatie::Duplicate(s),
                                        RaportSituatie::Corecturi(s, FunctiiGenerale::SeparatorZecimal())};
    // tabele and liste both hold seven entries, in the order of the tabs.
    for (std::size_t i = 0; i < tabele.size(); ++i) Umple(tabele[i], liste[i]);
    // Filling resets the table's contents, so the chosen tab's geometry and row heights are set
    // again.
    FilaAleasa(tabListe->currentIndex());
}

void frmSituatie::imgCalculeaza_Click() {
    // A click, Enter or a new read reports a reversed period in a message box; editing a date only
    // writes it in the totals label.
    if (dtPana->date() < dtDe->date()) {
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Perioada"),
                                       QStringLiteral("Data de inceput este dupa data de sfarsit."));
        return;
    }
    AfiseazaSituatia(Calculeaza());
}

RaportCifre::Document frmSituatie::Document() const {
    // The team flag, the reassessment months and the decimal separator are read at the time of
    // printing, not when situatie_ was computed.
    return RaportSituatie::Document(situatie_, vedere_ == RegistruProgram::Vedere::Echipa,
                                    SetariRegistru::Citeste().LuniReevaluare, FunctiiGenerale::SeparatorZecimal());
}

void frmSituatie::imgTipareste_Click() {
    // Prints straight to the default printer, with no printer dialog.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        Sesiune& s = sesiune_;
        FunctiiGenerale::IntreabaDaNu(s, QStringLiteral("Tiparire"),
                                      QStringLiteral("Nu exista o imprimanta implicita. Salvati situatia ca PDF in "
                                                     "folderul fiselor?"),
                                      [&s](bool da) {
                                          // The question is closed before anything else. The
                                          // window is looked up again, so nothing is saved when it
                                          // has been closed by the time of the answer.
                                          FunctiiGenerale::InchideIntrebarea(s, true);
                                          if (!da) return;
                                          if (frmSituatie* situatie = Ferestre::DacaExista<frmSituatie>(s))
                                              situatie->SalveazaPdf();
                                      });
        return;
    }
    QPrinter imprimanta(info, QPrinter::HighResolution);
    imprimanta.setDocName(QStringLiteral("Situatia biroului"));
    // A4 portrait, 20 mm left and right, 12 mm top and bottom.
    imprimanta.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 12, 20, 12),
                                         QPageLayout::Millimeter));
    // Deseneaza reports failure only as false; the message names the printer.
    if (!DesenRaport::Deseneaza(Document(), imprimanta))
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Tiparire"), QStringLiteral("Imprimanta ") + info.printerName() +
                                                                       QStringLiteral(" nu a putut tipari situatia."));
}

QString frmSituatie::SalveazaPdf() {
    // The file name carries the day as yyyy-MM-dd, in the folder of the sheets.
    const QString cale =
        FunctiiGenerale::CaleInFolderulFiselor(QStringLiteral("SITUATIA BIROULUI ") + Data() + QStringLiteral(".pdf"));
    std::string mesaj;
    if (!DesenRaport::ScriePdf(Document(), QFile::encodeName(cale).toStdString(), mesaj)) {
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), Q(mesaj));
        // An empty path tells the caller that nothing was saved; the error has already been shown.
        return {};
    }
    FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Tiparire"),
                                   QStringLiteral("Situatia a fost salvata in '") + cale + QStringLiteral("'."));
    return cale;
}

void frmSituatie::imgExport_Click() {
    const QString cale =
        FunctiiGenerale::CaleInFolderulFiselor(QStringLiteral("DE REEVALUAT ") + Data() + QStringLiteral(".csv"));
    // Writes only the due-for-reassessment list of situatie_, using the same decimal separator as
    // the screen.
    if (!ScrieFisier(sesiune_, cale,
                     RaportSituatie::Csv(RaportSituatie::Scadente(situatie_), FunctiiGenerale::SeparatorZecimal())))
        return;
    FunctiiGenerale::AfiseazaMesaj(sesiune_, 
        QStringLiteral("Export"),
        QStringLiteral("Persoanele de reevaluat au fost scrise in '") + cale + QStringLiteral("'."));
}

// For a statistician: pseudonymised, so that the folder can leave the office.
void frmSituatie::imgStatistica_Click() {
    // The pseudonym key is kept next to the settings file and created when missing; a failure to
    // read or create it ends the export with its message.
    const auto cheie = CheiePseudonim::CitesteSauCreeaza(SetariRegistru::CaleFisierSetari());
    if (!cheie) return FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), Q(cheie.Mesaj()));
    const QString folder = FunctiiGenerale::CaleInFolderulFiselor(QStringLiteral("DATE STATISTICE ") + Data());
    const std::string unde = QFile::encodeName(folder).toStdString();
    const ExportStatistica::Optiuni optiuni{true, *cheie};
    using Scriere = std::pair<bool, std::string>;
    // The export runs as a register read of the view last shown, under the same guard, so the
    // waiting indicator covers it.
    registru_.Citeste<Scriere>(
        vedere_, garda.get(),
        [unde, optiuni](CititorRegistru& registru) {
            const Rezultat<void> scris = ExportStatistica::Exporta(registru, unde, optiuni);
            return Scriere{static_cast<bool>(scris), scris.Mesaj()};
        },
        [this, folder](Scriere s) {
            // On success only the folder is reported; a failure with an empty message shows
            // nothing.
            if (s.first)
                return FunctiiGenerale::AfiseazaMesaj(sesiune_, 
                    QStringLiteral("Export"),
                    QStringLiteral("Datele statistice (cu pseudonime) au fost scrise in '") + folder + QStringLiteral("'."));
            if (!s.second.empty()) FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), Q(s.second));
        });
}

void frmSituatie::imgX_Click() { Ferestre::Inchide(sesiune_, IdFereastra); }

// Escape closes, Enter computes and Ctrl+P prints, each consuming the key; every other key goes to
// the base window.
void frmSituatie::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        imgX_Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        imgCalculeaza_Click();
        return;
    }
    if (e->key() == Qt::Key_P && (e->modifiers() & Qt::ControlModifier)) {
        e->accept();
        imgTipareste_Click();
        return;
    }
    FereastraSkin::keyPressEvent(e);
}
