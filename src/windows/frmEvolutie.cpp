#include "windows/frmEvolutie.h"
#include "windows/Sesiune.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QLegend>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>
#include <utility>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "core/Erori.h"
#include "report/ScriereAtomica.h"
#include "windows/Controale.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Grafice.h"

namespace {

// 0 to 100 % in steps of 20, the range a little wider: a line at 0 or 100 % runs inside the
// plot, apart from its frame.
QValueAxis* AxaProcente(double sub) {
    auto* axa = new QValueAxis;
    axa->setRange(sub, 105);
    axa->setLabelFormat(QStringLiteral("%d%%"));
    axa->setTickType(QValueAxis::TicksDynamic);
    axa->setTickAnchor(0);
    axa->setTickInterval(20);
    return axa;
}

QString TextZi(const QDateTime& moment) { return moment.toString(QStringLiteral("dd.MM.yyyy")); }

// Every section letter that appears in any point, in order.
std::set<QString> Litere(const DateEvolutie& date) {
    std::set<QString> litere;
    for (const PunctEvolutie& p : date.puncte)
        for (const auto& [litera, procent] : p.procente) litere.insert(litera);
    return litere;
}

// A line's legend entry in full: its letter and its section's whole title.
QString IndiciuSerie(const QString& litera, const DateEvolutie& date) {
    const auto titlu = date.titluri.find(litera);
    return titlu != date.titluri.end() ? litera + QStringLiteral(": ") + titlu->second : litera;
}

QChart* GraficEvolutie(const DateEvolutie& date, int latimeGrafic) {
    QChart* grafic = Grafice::GraficNou(QStringLiteral("Gradul de integrare in timp"));
    // One section a line beside the plot: a title has the legend's whole width (at the bottom
    // eight titles share one line and each is cut to its first letters).
    grafic->legend()->setAlignment(Qt::AlignRight);
    QFont litera = grafic->legend()->font();
    litera.setPointSizeF(std::min(litera.pointSizeF(), 8.0));
    grafic->legend()->setFont(litera);
    // The axis names the assessments' own days, each at its place (one label per day).
    auto* axaX = new QCategoryAxis;
    axaX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const PunctEvolutie& p : date.puncte)
        if (!axaX->categoriesLabels().contains(TextZi(p.data)))
            axaX->append(TextZi(p.data), static_cast<qreal>(p.data.toMSecsSinceEpoch()));
    // Upright, a label needs no more room across than its line's height: days close together
    // are all named whole.
    if (axaX->count() > 2) axaX->setLabelsAngle(-90);
    QValueAxis* axaY = AxaProcente(-5);
    grafic->addAxis(axaX, Qt::AlignBottom);
    grafic->addAxis(axaY, Qt::AlignLeft);
    int k = 0, latimeLegenda = 0;
    for (const QString& litera : Litere(date)) {
        auto* linie = new QLineSeries;
        const auto titlu = date.titluri.find(litera);
        linie->setName(titlu != date.titluri.end() ? titlu->second : litera);
        linie->setPen(frmEvolutie::CreionSerie(k++));
        linie->setPointsVisible(true);
        for (const PunctEvolutie& p : date.puncte) {
            const auto gasit = p.procente.find(litera);
            if (gasit != p.procente.end()) linie->append(static_cast<qreal>(p.data.toMSecsSinceEpoch()), gasit->second);
        }
        grafic->addSeries(linie);
        linie->attachAxis(axaX);
        linie->attachAxis(axaY);
        Grafice::IndiciuInLegenda(grafic, linie, IndiciuSerie(litera, date));
        latimeLegenda = std::max(latimeLegenda, QFontMetrics(grafic->legend()->font()).horizontalAdvance(linie->name()));
    }
    // Room for the longest title beside its mark, while the plot keeps more than half the chart
    // (a title longer than that is cut; its tooltip is whole).
    grafic->legend()->setMinimumWidth(std::min(latimeLegenda + 40, latimeGrafic * 9 / 20));
    if (!date.puncte.empty()) {
        // The axis ends at the first and the last assessment, so its end labels are their days;
        // one day alone still gets a day's width of axis around it.
        const QDateTime prima = date.puncte.front().data, ultima = date.puncte.back().data;
        const int margine = prima == ultima ? 1 : 0;
        axaX->setStartValue(static_cast<qreal>(prima.addDays(-margine).toMSecsSinceEpoch()));
        axaX->setRange(static_cast<qreal>(prima.addDays(-margine).toMSecsSinceEpoch()),
                       static_cast<qreal>(ultima.addDays(margine).toMSecsSinceEpoch()));
    }
    return grafic;
}

QChart* GraficProfil(const DateEvolutie& date) {
    QChart* grafic = Grafice::GraficNou(
        date.ziProfil.isValid() ? QStringLiteral("Profilul din ") + date.ziProfil.toString(QStringLiteral("dd.MM.yyyy"))
                                : QStringLiteral("Profilul evaluarii alese"));
    auto* set = new QBarSet(QStringLiteral("Procent"));
    QStringList litere;
    for (const auto& [litera, procent] : date.profil) {
        litere << litera;
        *set << procent;
    }
    auto* bare = new QBarSeries;
    bare->append(set);
    grafic->addSeries(bare);
    auto* axaX = new QBarCategoryAxis;
    axaX->append(litere);
    QValueAxis* axaY = AxaProcente(0);
    grafic->addAxis(axaX, Qt::AlignBottom);
    grafic->addAxis(axaY, Qt::AlignLeft);
    bare->attachAxis(axaX);
    bare->attachAxis(axaY);
    grafic->legend()->hide();
    return grafic;
}

QString TextProcent(double procent) { return FunctiiGenerale::TextProcentScurt(static_cast<float>(procent)); }

// Every section's percentage, "A: 40,0%, B: 50,0%".
QString Procentele(const std::map<QString, double>& procente) {
    QStringList valori;
    for (const auto& [litera, procent] : procente) valori << litera + QStringLiteral(": ") + TextProcent(procent);
    return valori.join(QStringLiteral(", "));
}

// What the line chart shows, in words, with its values: each assessment's day and percentages.
QString DescriereEvolutie(const DateEvolutie& date) {
    if (date.puncte.empty()) return QStringLiteral("Nicio evaluare completa.");
    QStringList litere;
    for (const QString& litera : Litere(date)) litere << litera;
    QStringList evaluari;
    for (const PunctEvolutie& punct : date.puncte) evaluari << TextZi(punct.data) + QStringLiteral(": ") + Procentele(punct.procente);
    return QStringLiteral("O linie pentru fiecare sectiune (%1), procentul ei la fiecare din cele %2 evaluari. %3.")
        .arg(litere.join(QStringLiteral(", ")))
        .arg(date.puncte.size())
        .arg(evaluari.join(QStringLiteral("; ")));
}

// What the bar chart shows, in words: the day of the assessment it shows and every section's
// percentage.
QString DescriereProfil(const DateEvolutie& date) {
    const QString zi = date.ziProfil.isValid() ? QStringLiteral(" la evaluarea din ") +
                                                     date.ziProfil.toString(QStringLiteral("dd.MM.yyyy"))
                                               : QString();
    return QStringLiteral("Procentul fiecarei sectiuni") + zi + QStringLiteral(": ") + Procentele(date.profil) +
           QLatin1Char('.');
}

// The chart as a picture on white: the view draws no ground of its own (the window's skin
// shows around the chart on screen).
QPixmap ImagineGrafic(QChartView* vedere) {
    const qreal scara = vedere->devicePixelRatioF();
    QPixmap imagine(vedere->size() * scara);
    imagine.setDevicePixelRatio(scara);
    imagine.fill(Qt::white);
    vedere->QWidget::render(&imagine, QPoint(), QRegion(), QWidget::DrawChildren);
    return imagine;
}

}  // namespace

QPen frmEvolutie::CreionSerie(int k) {
    // Hues far apart whose greys are at least 15 levels apart (0 to 149), each dark enough for a
    // contrast of 3:1 on white, neighbours in the legend dark and light in turn; the dash
    // patterns and widths tell apart what grey alone may not.
    static const QRgb culori[] = {0x1d3b75, 0xd66615, 0x0f9926, 0x440075, 0xfc192c, 0x006c75, 0x000000, 0xff40bf};
    static const Qt::PenStyle stiluri[] = {Qt::SolidLine,      Qt::DashLine,  Qt::DotLine,  Qt::DashDotLine,
                                           Qt::DashDotDotLine, Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    constexpr int n = static_cast<int>(std::size(culori));
    const int i = ((k % n) + n) % n;
    return QPen(QColor(culori[i]), i < n / 2 ? 2.0 : 3.5, stiluri[i]);
}

frmEvolutie::frmEvolutie(Sesiune& sesiune)
    : FereastraSkin(13500, 8400, Infatisare::ListaImagini::Data1, QStringLiteral("frmevolutie")), sesiune_(sesiune) {
    setWindowTitle(QStringLiteral("Evolutia gradului de integrare"));
    lblCaption = Controale::Eticheta(this, QStringLiteral("Evolutia gradului de integrare"), QRect(840, 0, 11550, 300),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    lblTitlu =
        Controale::Eticheta(this, QString(), QRect(360, 720, 11790, 390),
                            Infatisare::Font(QStringLiteral("Arial"), 12, true), QColor(0, 0, 128), Qt::AlignHCenter);
    // The line chart has the room of its legend; eight bars need less.
    graficEvolutie = Grafice::Vedere(this, QRect(300, 1260, 8880, 6030));
    graficProfil = Grafice::Vedere(this, QRect(9360, 1260, 3900, 6030));
    imgSalveazaEvolutia = new ButonImagine(QStringLiteral("btnsalveazapng"), this, QRect(3630, 7560, 1800, 405));
    imgSalveazaProfilul = new ButonImagine(QStringLiteral("btnsalveazapng"), this, QRect(10200, 7560, 1800, 405));
    imgX = new ButonImagine(QStringLiteral("btnx"), this, QRect(12600, 270, 735, 720));
    connect(imgSalveazaEvolutia, &ButonImagine::clicked, this, &frmEvolutie::imgSalveazaEvolutia_Click);
    connect(imgSalveazaProfilul, &ButonImagine::clicked, this, &frmEvolutie::imgSalveazaProfilul_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmEvolutie::imgX_Click);
    CreeazaTabelul();
    // Wider on a screen that has the room: the line chart and its legend grow.
    Latimea(1010);
    CentreazaPeEcran();
}

void frmEvolutie::Afiseaza(const DateEvolutie& date) {
    persoana_ = date.persoana;
    lblTitlu->setText(QStringLiteral("Evolutia pentru ") + date.persoana + QStringLiteral(" (") +
                      QString::number(date.puncte.size()) + QStringLiteral(" evaluari complete)"));
    Grafice::InlocuiesteGraficul(graficEvolutie, GraficEvolutie(date, graficEvolutie->width()));
    Grafice::InlocuiesteGraficul(graficProfil, GraficProfil(date));
    UmpleTabelul(date);
}

QString frmEvolutie::CaleImagine(const QString& prefix) const {
    QString nume = prefix + QLatin1Char(' ') + persoana_ + QStringLiteral(".png");
    nume.replace(QLatin1Char('/'), QLatin1Char('-'));
    nume.replace(QChar(u'\0'), QLatin1Char('-'));
    return FunctiiGenerale::CaleInFolderulFiselor(nume);
}

void frmEvolutie::SalveazaGrafic(QChartView* grafic, const QString& prefix) {
    QByteArray octeti;
    QBuffer buffer(&octeti);
    buffer.open(QIODevice::WriteOnly);
    const QString cale = CaleImagine(prefix);
    if (!ImagineGrafic(grafic).save(&buffer, "PNG")) {
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), QStringLiteral("Imaginea nu a putut fi scrisa in '") +
                                                                     cale + QStringLiteral("'."));
        return;
    }
    try {
        ScriereAtomica::ScrieFisier(QFile::encodeName(cale).toStdString(),
                                    std::string_view(octeti.constData(), static_cast<std::size_t>(octeti.size())));
    } catch (const EroareRulare& e) {
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), QString::fromStdString(e.Detalii()));
        return;
    }
    FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Salvare"),
                                   QStringLiteral("Imaginea a fost salvata ca '") + cale + QStringLiteral("'."));
}

void frmEvolutie::imgSalveazaEvolutia_Click() { SalveazaGrafic(graficEvolutie, QStringLiteral("EVOLUTIE")); }

void frmEvolutie::imgSalveazaProfilul_Click() { SalveazaGrafic(graficProfil, QStringLiteral("PROFIL")); }

void frmEvolutie::imgX_Click() { Ferestre::Inchide(sesiune_, IdFereastra); }

void frmEvolutie::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) {
        FereastraSkin::keyPressEvent(e);
        return;
    }
    e->accept();
    imgX_Click();
}

void frmEvolutie::CreeazaTabelul() {
    imgDate = new ButonImagine(QStringLiteral("btndate"), this, QRect(450, 7560, 1800, 405), QStringLiteral("Date"));
    Accesibilitate::Numeste(imgDate, imgDate->accessibleName(),
                            QStringLiteral("Arata valorile graficelor ca tabel, sau din nou graficele"));
    connect(imgDate, &ButonImagine::clicked, this, &frmEvolutie::imgDate_Click);
    tblDate = new QTableWidget(this);
    // In the place of both charts.
    tblDate->setGeometry(graficEvolutie->geometry().united(graficProfil->geometry()));
    tblDate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every column in the table's width, no horizontal scroll bar.
    tblDate->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblDate->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tblDate->hide();
    for (const auto& [grafic, nume] : {std::pair{graficEvolutie, QStringLiteral("Gradul de integrare in timp")},
                                       std::pair{graficProfil, QStringLiteral("Profilul evaluarii alese")}}) {
        Accesibilitate::Numeste(grafic, nume);
        Accesibilitate::Numeste(grafic->viewport(), nume);
    }
    Accesibilitate::Numeste(tblDate, QStringLiteral("Datele graficelor"),
                            QStringLiteral("Un rand pentru fiecare evaluare completa si unul pentru profilul evaluarii "
                                           "alese; o coloana pentru fiecare sectiune, cu procentul ei."));
    Accesibilitate::Numeste(imgSalveazaEvolutia, QStringLiteral("Salveaza PNG, evolutia"));
    Accesibilitate::Numeste(imgSalveazaProfilul, QStringLiteral("Salveaza PNG, profilul"));
    imgDate->setFocus();
    SeteazaTaste({{QStringLiteral("Tab pe Date, Spatiu"), QStringLiteral("arata datele ca tabel / graficele")},
                  {QStringLiteral("Sageti in tabel"), QStringLiteral("celula urmatoare")},
                  {QStringLiteral("Escape"), QStringLiteral("inchide fereastra")}});
}

void frmEvolutie::UmpleTabelul(const DateEvolutie& date) {
    std::set<QString> litere = Litere(date);
    for (const auto& [litera, procent] : date.profil) litere.insert(litera);
    const QStringList coloane(litere.begin(), litere.end());
    tblDate->clear();
    tblDate->setColumnCount(static_cast<int>(coloane.size()));
    tblDate->setHorizontalHeaderLabels(coloane);
    for (int c = 0; c < coloane.size(); ++c) {
        const auto titlu = date.titluri.find(coloane[c]);
        if (titlu != date.titluri.end()) tblDate->horizontalHeaderItem(c)->setToolTip(titlu->second);
    }
    tblDate->setRowCount(static_cast<int>(date.puncte.size()) + 1);
    QStringList randuri;
    auto umple = [&](int rand, const std::map<QString, double>& procente) {
        for (int c = 0; c < coloane.size(); ++c) {
            const auto gasit = procente.find(coloane[c]);
            auto* celula =
                new QTableWidgetItem(gasit == procente.end() ? QStringLiteral("-") : TextProcent(gasit->second));
            celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tblDate->setItem(rand, c, celula);
        }
    };
    for (std::size_t i = 0; i < date.puncte.size(); ++i) {
        randuri << TextZi(date.puncte[i].data);
        umple(static_cast<int>(i), date.puncte[i].procente);
    }
    randuri << QStringLiteral("Profilul ales");
    umple(static_cast<int>(date.puncte.size()), date.profil);
    tblDate->setVerticalHeaderLabels(randuri);
    for (const auto& [grafic, descriere] :
         {std::pair{graficEvolutie, DescriereEvolutie(date)}, std::pair{graficProfil, DescriereProfil(date)}}) {
        Accesibilitate::Numeste(grafic, grafic->accessibleName(), descriere);
        Accesibilitate::Numeste(grafic->viewport(), grafic->accessibleName(), descriere);
    }
}

void frmEvolutie::imgDate_Click() {
    const bool tabel = tblDate->isHidden();
    tblDate->setVisible(tabel);
    for (QWidget* w : std::initializer_list<QWidget*>{graficEvolutie, graficProfil, imgSalveazaEvolutia, imgSalveazaProfilul})
        w->setVisible(!tabel);
    imgDate->SchimbaImaginea(tabel ? QStringLiteral("btngrafice") : QStringLiteral("btndate"),
                             tabel ? QStringLiteral("Grafice") : QStringLiteral("Date"));
    if (tabel) tblDate->setFocus();
}
