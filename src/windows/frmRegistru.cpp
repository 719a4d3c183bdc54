#include "windows/frmRegistru.h"
#include "windows/Sesiune.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QStyle>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <utility>

#include "registru/CerereCorectura.h"
#include "registru/CititorRegistru.h"
#include "registru/local/Registru.h"

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "windows/Controale.h"
#include "windows/CorecturiProgram.h"
#include "windows/FinalizareEvaluare.h"
#include "windows/FunctiiGenerale.h"
#include "windows/GardaCereri.h"
#include "windows/ModelEvaluari.h"
#include "windows/PauzaTastare.h"
#include "windows/RanduriRegistru.h"
#include "windows/RegistruProgram.h"
#include "windows/TrimitereFundal.h"
#include "windows/frmEvolutie.h"
#include "windows/frmIB.h"
#include "windows/frmParola.h"
#include "windows/frmSituatie.h"

namespace {

QFont FontTabel() { return Infatisare::Font(QStringLiteral("Arial"), 9, false); }
QFont FontEticheta() { return Infatisare::Font(QStringLiteral("Arial"), 9.75, true); }
const QColor CuloareEticheta(0, 0, 192);
constexpr int LungimeSectiuni = 100;  // the letters of the sections concerned, with their commas

// A question of the requests' text box: the text the box shows above its field, the longest answer.
frmMotiv::Intrebare Intrebare(const QString& titlu, const QString& text, int lungimeMaxima) {
    frmMotiv::Intrebare intrebare;
    intrebare.Titlu = titlu;
    intrebare.Text = text;
    intrebare.LungimeMaxima = lungimeMaxima;
    return intrebare;
}

// A comment quoted in a question, one line of at most 160 characters (the whole one shows in the
// list "De corectat" and over the assessment).
QString Prescurtat(const QString& text) {
    const QString rand = text.simplified();
    return rand.size() > 160 ? rand.left(157) + QStringLiteral("...") : rand;
}

QString Titlu(RegistruProgram::Vedere vedere) {
    return vedere == RegistruProgram::Vedere::Echipa ? QStringLiteral("Evaluarile echipei")
                                                     : QStringLiteral("Evaluari inregistrate");
}

// The question names what goes with the assessment and what stays on disk.
QString IntrebareStergere(const RandEvaluare& rand, const QStringList& fise) {
    QString text = QStringLiteral("Stergeti evaluarea pentru ") + rand.nume + QLatin1Char(' ') + rand.prenume +
                   QStringLiteral(" din ") + rand.data + QLatin1Char('?');
    text += fise.isEmpty() ? QStringLiteral(" ")
                           : QStringLiteral(" Se sterg si fisele salvate din ea:\n") + fise.join(QLatin1Char('\n')) +
                                 QLatin1Char('\n');
    return text + QStringLiteral(
                      "Datele sterse nu mai pot fi recuperate. Exporturile CSV facute inainte raman pe"
                      " disc si o pot cuprinde.");
}

// What each column shows whole, by its widest usual text: a name of 20 characters, a first
// name of 15, an evaluator's name of 20 (as wide as as many n's: most letters of a name are
// narrower), a date, a state, a percentage with one decimal.
const char* TextMasura(int coloana) {
    switch (coloana) {
        case ModelEvaluari::Nume: return "nnnnnnnnnnnnnnnnnnnn";
        case ModelEvaluari::Prenume: return "nnnnnnnnnnnnnnn";
        case ModelEvaluari::Varsta: return "100";
        case ModelEvaluari::Data: return "30.12.2026";
        case ModelEvaluari::Evaluator: return "nnnnnnnnnnnnnnnnnnnn";
        case ModelEvaluari::Progres: return "corectata";
        case ModelEvaluari::Trimisa: return "da";
        default: return nullptr;
    }
}

// A column's width: its widest text or its header with the sort mark, and the cell's margins.
int LatimeColoana(const QTableView* tabel, int coloana) {
    const QString titlu = tabel->model()->headerData(coloana, Qt::Horizontal).toString();
    // The team's view shows the request for correction in the column of what was sent.
    const char* text = coloana == ModelEvaluari::Trimisa && titlu == QLatin1String("Corectura") ? "corectata (v10)"
                                                                                                 : TextMasura(coloana);
    const int continut = tabel->fontMetrics().horizontalAdvance(
        text ? QString::fromLatin1(text) : FunctiiGenerale::TextProcentScurt(100.0f));
    return std::max(continut + 8, tabel->horizontalHeader()->fontMetrics().horizontalAdvance(titlu) + 18);
}

}  // namespace

int frmRegistru::LatimeTabelNecesara() const {
    int latime = 2 * tblEvaluari->frameWidth() + tblEvaluari->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < model->columnCount(); ++c)
        if (!tblEvaluari->isColumnHidden(c)) latime += LatimeColoana(tblEvaluari, c);
    return latime;
}

// Every column in the table's width, no horizontal scroll: the short columns and the
// percentages at their width, the names and the evaluator at theirs when the table is wide
// enough (more is shared among them), else cut in the same proportion (whole in the tooltip).
void frmRegistru::AsazaColoanele(int latimeTabel) {
    const int nume[] = {ModelEvaluari::Nume, ModelEvaluari::Prenume, ModelEvaluari::Evaluator};
    int interior = latimeTabel - 2 * tblEvaluari->frameWidth() -
                   tblEvaluari->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int necesar = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (tblEvaluari->isColumnHidden(c)) continue;
        const int latime = LatimeColoana(tblEvaluari, c);
        if (std::find(std::begin(nume), std::end(nume), c) != std::end(nume)) {
            necesar += latime;
            continue;
        }
        tblEvaluari->setColumnWidth(c, latime);
        interior -= latime;
    }
    for (int c : nume) {
        const int latime = LatimeColoana(tblEvaluari, c);
        tblEvaluari->setColumnWidth(c, necesar > 0 ? latime * std::max(0, interior) / necesar : latime);
    }
}

frmRegistru::frmRegistru(Sesiune& sesiune)
    : FereastraSkin(
          12300, 8400, Infatisare::ListaImagini::Data1,
          sesiune.Registrul().AreEchipa() ? QStringLiteral("frmregistruechipa") : QStringLiteral("frmregistru")),
      sesiune_(sesiune),
      registru_(sesiune.Registrul()) {
    setWindowTitle(Titlu(vedere_));
    CreeazaControale();
    CreeazaButoanele();
    if (registru_.AreEchipa()) CreeazaControaleEchipa();
    CreeazaFinalizarea();
    PregatesteTastatura();
    AscundeTrimisa(!registru_.AreEchipa());
    // As wide as the columns need (up to the screen's width), the table and what stands right
    // of the window's middle following.
    Latimea(width() + LatimeTabelNecesara() - tblEvaluari->width());
    AsazaColoanele(tblEvaluari->width());
    SeteazaTaste({{QStringLiteral("Enter, dublu clic"), QStringLiteral("deschide evaluarea aleasa")},
                  {QStringLiteral("Escape"), QStringLiteral("inchide fereastra")},
                  {QStringLiteral("Sageti in tabel"), QStringLiteral("alege evaluarea")}});
    CentreazaPeEcran();
    model->sort(-1, Qt::AscendingOrder);  // the first page, newest first
    CitesteMarcajele();
}

frmRegistru::~frmRegistru() { registru_.InchideEchipa(); }

void frmRegistru::CreeazaControale() {
    lblCaption = Controale::Eticheta(this, Titlu(vedere_), QRect(840, 0, 10350, 300),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    QLabel* cauta = Controale::Eticheta(this, QStringLiteral("Cauta dupa nume:"), QRect(450, 870, 1800, 300),
                                        FontEticheta(), CuloareEticheta, Qt::AlignRight);
    txtCauta = new QLineEdit(this);
    Accesibilitate::LeagaEticheta(cauta, txtCauta);
    txtCauta->setGeometry(Infatisare::DinTwips(2340, 810, 3450, 360));
    txtCauta->setFont(Infatisare::Font(QStringLiteral("Arial"), 9.75, true));
    txtCauta->setPlaceholderText(QStringLiteral("nume sau prenume"));
    connect(txtCauta, &QLineEdit::textChanged, this, &frmRegistru::txtCauta_Change);
    lblIncarca = Controale::Eticheta(this, QString(), QRect(2340, 1170, 3450, 255), FontEticheta(), CuloareEticheta,
                                     Qt::AlignLeft);
    asteptare = std::make_unique<IndicatorAsteptare>(*this, *lblIncarca);
    garda = std::make_unique<GardaCereri>(*asteptare);
    pauzaCautare = std::make_unique<PauzaTastare>(*asteptare, std::chrono::milliseconds(300),
                                                  [this] { model->Filtreaza(txtCauta->text()); });

    auto pagina = [this](const QString& filtru, const OrdineEvaluari& ordine, int offset, int limita,
                         PaginaGata gata) {
        registru_.Pagina(vedere_, filtru, ordine, offset, limita, garda.get(), std::move(gata));
    };
    model = new ModelEvaluari(pagina, RanduriRegistru::Litere(sesiune_.FisaCurenta()),
                              RanduriRegistru::Titluri(sesiune_.FisaCurenta()), this);
    tblEvaluari = new QTableView(this);
    tblEvaluari->setGeometry(Infatisare::DinTwips(300, 1440, 11700, 5760));
    tblEvaluari->setFont(FontTabel());
    tblEvaluari->setModel(model);
    tblEvaluari->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblEvaluari->setSelectionMode(QAbstractItemView::SingleSelection);
    tblEvaluari->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No column chosen: newest first, until a click on a column's header sorts by it. The
    // indicator is cleared before sorting is turned on, which sorts once by the indicator's
    // column: by the header's default (the first column) that would be a whole reading of the
    // register in an order nobody asked for.
    tblEvaluari->horizontalHeader()->setSortIndicatorShown(true);
    tblEvaluari->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tblEvaluari->setSortingEnabled(true);
    tblEvaluari->verticalHeader()->hide();
    tblEvaluari->verticalHeader()->setDefaultSectionSize(20);
    connect(tblEvaluari, &QTableView::doubleClicked, this, &frmRegistru::imgDeschide_Click);
    lblTotal = Controale::Eticheta(this, QString(), QRect(300, 7215, 11700, 285), FontEticheta(), CuloareEticheta,
                                   Qt::AlignLeft);
    // Every new reading (a filter, an order, a change) counts again.
    connect(model, &QAbstractItemModel::modelReset, this, &frmRegistru::AfiseazaTotalul);
}

void frmRegistru::CreeazaButoanele() {
    const int sus = 7560;
    imgDeschide = new ButonImagine(QStringLiteral("btndeschide"), this, QRect(450, sus, 1800, 405));
    imgEvaluareNoua = new ButonImagine(QStringLiteral("btnevaluarenoua"), this, QRect(2850, sus, 1800, 405));
    imgSterge = new ButonImagine(QStringLiteral("btnsterge"), this, QRect(5250, sus, 1800, 405));
    imgExport = new ButonImagine(QStringLiteral("btnexport"), this, QRect(7650, sus, 1800, 405));
    imgEvolutie = new ButonImagine(QStringLiteral("btnevolutie"), this, QRect(10050, sus, 1800, 405));
    imgX = new ButonImagine(QStringLiteral("btnx"), this, QRect(11400, 270, 735, 720));
    connect(imgDeschide, &ButonImagine::clicked, this, &frmRegistru::imgDeschide_Click);
    connect(imgEvaluareNoua, &ButonImagine::clicked, this, &frmRegistru::imgEvaluareNoua_Click);
    connect(imgSterge, &ButonImagine::clicked, this, &frmRegistru::imgSterge_Click);
    connect(imgExport, &ButonImagine::clicked, this, &frmRegistru::imgExport_Click);
    connect(imgEvolutie, &ButonImagine::clicked, this, &frmRegistru::imgEvolutie_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmRegistru::imgX_Click);
    auto* imgSituatie = new ButonImagine(QStringLiteral("btnsituatie"), this, QRect(450, 330, 2040, 405));
    Accesibilitate::Numeste(imgSituatie, QStringLiteral("Situatia biroului"));
    connect(imgSituatie, &ButonImagine::clicked, this, [this] { frmSituatie::Arata(sesiune_, vedere_); });
    if (!registru_.SigilatCuParola()) return;
    imgSchimbaParola = new ButonImagine(QStringLiteral("btnschimbaparola"), this, QRect(9420, 330, 1980, 405),
                                        QStringLiteral("Schimba parola"));
    connect(imgSchimbaParola, &ButonImagine::clicked, this, &frmRegistru::imgSchimbaParola_Click);
}

// The password window in its changing mode; a change the register refuses (the password of
// now wrong) is said in it, and it waits for another try.
void frmRegistru::imgSchimbaParola_Click() {
    QPointer<frmParola> fereastra = &Ferestre::Instanta<frmParola>(sesiune_);
    fereastra->CereSchimbarea(
        QStringLiteral("Parola cu care este sigilat registrul de pe acest calculator."),
        [this, fereastra](std::optional<frmParola::Schimbare> schimbare) {
            if (!schimbare) return;
            const Rezultat<void> schimbat = registru_.SchimbaParola(schimbare->Veche, schimbare->Noua);
            if (!schimbat) {
                if (fereastra) fereastra->Refuzata(QString::fromStdString(schimbat.Mesaj()));
                return;
            }
            FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Parola registrului"),
                                           QStringLiteral("Parola registrului a fost schimbata."));
        });
}

// The count not sent, the send button and the choice of view, on their own panel.
void frmRegistru::CreeazaControaleEchipa() {
    lblNetrimise = Controale::Eticheta(this, QString(), QRect(6270, 870, 1410, 300), FontEticheta(), CuloareEticheta,
                                       Qt::AlignLeft);
    imgTrimite = new ButonImagine(QStringLiteral("btntrimite"), this, QRect(7740, 810, 1350, 405));
    imgEchipa = new ButonImagine(QStringLiteral("btnechipa"), this, QRect(9150, 810, 2040, 405));
    imgMele = new ButonImagine(QStringLiteral("btnalemele"), this, QRect(9150, 810, 2040, 405));
    imgMele->hide();
    imgVerifica = new ButonImagine(QStringLiteral("btnverifica"), this, QRect(2610, 330, 2400, 405));
    connect(imgVerifica, &ButonImagine::clicked, this, [this] {
        registru_.VerificaConexiunea(garda.get(), [this](const std::string& raport, bool) {
            FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Registrul echipei"), QString::fromStdString(raport));
        });
    });
    lblDoarCitire = Controale::Eticheta(this, QStringLiteral("Evaluarile echipei se pot vedea, exporta si da la corectat."),
                                        QRect(450, 7620, 6900, 300), FontEticheta(), CuloareEticheta, Qt::AlignLeft);
    lblDoarCitire->hide();
    connect(imgTrimite, &ButonImagine::clicked, this, &frmRegistru::imgTrimite_Click);
    connect(imgEchipa, &ButonImagine::clicked, this, &frmRegistru::imgEchipa_Click);
    connect(imgMele, &ButonImagine::clicked, this, &frmRegistru::imgMele_Click);
    connect(registru_.Trimiterea(), &TrimitereFundal::Terminata, this,
            [this](const TrimitereEchipa::Rezultat& r) { DupaTrimitere(r.Trimise); });
    AfiseazaNetrimise();
    CreeazaControaleCorectura();
}

// On the top row, beside the connection's check: this computer's list, or the team's steps.
void frmRegistru::CreeazaControaleCorectura() {
    imgDeCorectat = new ButonImagine(QStringLiteral("btndecorectat"), this, QRect(5100, 330, 1800, 405));
    lblDeCorectat = Controale::Eticheta(this, QString(), QRect(6960, 390, 540, 300), FontEticheta(),
                                        CuloareEticheta, Qt::AlignLeft);
    imgCereCorectura = new ButonImagine(QStringLiteral("btncerecorectura"), this, QRect(5100, 330, 1800, 405));
    imgRedeschide = new ButonImagine(QStringLiteral("btnredeschide"), this, QRect(7020, 330, 1800, 405));
    Accesibilitate::Numeste(imgCereCorectura, QStringLiteral("Cere corectura"));
    Accesibilitate::Numeste(imgRedeschide, QStringLiteral("Redeschide corectura"));
    connect(imgDeCorectat, &ButonImagine::clicked, this, &frmRegistru::imgDeCorectat_Click);
    connect(imgCereCorectura, &ButonImagine::clicked, this, &frmRegistru::imgCereCorectura_Click);
    connect(imgRedeschide, &ButonImagine::clicked, this, &frmRegistru::imgRedeschide_Click);
    connect(registru_.Trimiterea(), &TrimitereFundal::CorecturiAduse, this, &frmRegistru::AfiseazaDeCorectat);
    AfiseazaControaleCorectura();
}

void frmRegistru::AfiseazaControaleCorectura() {
    if (!imgDeCorectat) return;
    const bool locala = Locala();
    imgDeCorectat->setVisible(locala);
    lblDeCorectat->setVisible(locala);
    imgCereCorectura->setVisible(!locala);
    imgRedeschide->setVisible(!locala);
    // The team's rows were all sent: their column shows each one's request for correction.
    model->ArataCorectura(!locala);
    if (!locala) tblEvaluari->setColumnHidden(ModelEvaluari::Trimisa, false);
    AsazaColoanele(tblEvaluari->width());
    AfiseazaDeCorectat();
}

void frmRegistru::AfiseazaDeCorectat() {
    if (!lblDeCorectat) return;
    const std::optional<long long> n = CorecturiProgram::DeCorectat(registru_);
    const QString numar = n ? QString::number(*n) : QStringLiteral("?");
    lblDeCorectat->setText(QStringLiteral("(") + numar + QLatin1Char(')'));
    Accesibilitate::Numeste(imgDeCorectat, QStringLiteral("De corectat (") + numar + QLatin1Char(')'));
}

void frmRegistru::CereText(const frmMotiv::Intrebare& intrebare, std::function<void(const QString&)> raspuns) {
    frmMotiv::Cere(sesiune_, intrebare,
                   [fereastra = QPointer<frmRegistru>(this), raspuns = std::move(raspuns)](std::optional<std::string> text) {
                       if (fereastra && text) raspuns(QString::fromStdString(*text));
                   });
}

void frmRegistru::imgDeCorectat_Click() {
    const std::vector<CerereCorectura> cereri = CorecturiProgram::Deschise(registru_);
    AfiseazaDeCorectat();
    if (cereri.empty())
        return FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("De corectat"),
                                              QStringLiteral("Nu aveti evaluari de corectat."));
    delete meniuCorecturi;
    meniuCorecturi = new QMenu(this);
    for (const CerereCorectura& c : cereri) {
        QString text = QString::fromStdString(c.Nume + " " + c.Prenume + " - " + c.Comentariu).simplified();
        if (text.size() > 90) text = text.left(87) + QStringLiteral("...");
        QAction* a = meniuCorecturi->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(a, &QAction::triggered, this, [this, c] { DeschideCorectura(c); });
    }
    meniuCorecturi->popup(imgDeCorectat->mapToGlobal(QPoint(0, imgDeCorectat->height())));
}

// The evaluator says in a line what he corrects; the assessment then opens with the comment
// over its sections, and its next version answers the request.
void frmRegistru::DeschideCorectura(const CerereCorectura& c) {
    const QString text = QStringLiteral("Cererea ") + QString::fromStdString(CereriCorectura::IdScurt(c.Id)) +
                         QStringLiteral(" (") + QString::fromStdString(c.Autor) + QStringLiteral("): ") +
                         Prescurtat(QString::fromStdString(c.Comentariu)) +
                         QStringLiteral("\nCe corectati? (pe scurt; se pastreaza cu versiunea noua)");
    CereText(Intrebare(QStringLiteral("Corectura"), text, CereriCorectura::LungimeMotiv),
             [this, c](const QString& motiv) {
                 const QString eroare = CorecturiProgram::IncepeCorectura(registru_, c, motiv);
                 if (!eroare.isEmpty())
                     return FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Corectura"), eroare);
                 if (!FunctiiGenerale::DeschideEvaluarea(sesiune_, c.Evaluare)) return;
                 Ferestre::Inchide(sesiune_, IdFereastra);
                 FunctiiGenerale::AfiseazaFisaCurenta(sesiune_);
             });
}

void frmRegistru::imgCereCorectura_Click() {
    if (Locala()) return;
    const RandEvaluare* rand = Selectata();
    if (!rand) return;
    const QString text = QStringLiteral("Ce trebuie corectat in evaluarea ") + rand->nume + QLatin1Char(' ') +
                         rand->prenume + QLatin1Char('?');
    CereText(Intrebare(QStringLiteral("Cere corectura"), text, CereriCorectura::LungimeComentariu),
             [this, id = rand->id.toStdString()](const QString& comentariu) { CereSectiunile(id, comentariu); });
}

// The sections concerned (none: the whole assessment), then the request goes to the server.
void frmRegistru::CereSectiunile(const std::string& id, const QString& comentariu) {
    const auto trimisa = [this](const QString& eroare) {
        FunctiiGenerale::AfiseazaMesaj(
            sesiune_, QStringLiteral("Cere corectura"),
            eroare.isEmpty() ? QStringLiteral("Cererea de corectura a fost inregistrata; evaluatorul o vede cand "
                                              "programul lui ajunge la registrul echipei.")
                             : eroare);
        model->Reincarca();
    };
    frmMotiv::Intrebare intrebare =
        Intrebare(QStringLiteral("Cere corectura"),
                  QStringLiteral("Literele sectiunilor vizate, despartite prin virgula (nimic: toata evaluarea):"),
                  LungimeSectiuni);
    intrebare.GolPermis = true;
    CereText(intrebare, [this, id, comentariu, trimisa](const QString& litere) {
        const QStringList sectiuni = litere.split(QLatin1Char(','), Qt::SkipEmptyParts);
        CorecturiProgram::Cere(registru_, garda.get(), id, comentariu, sectiuni, trimisa);
    });
}

// The assessment's last request answered or closed opens again, with another comment.
void frmRegistru::imgRedeschide_Click() {
    if (Locala()) return;
    const RandEvaluare* rand = Selectata();
    if (!rand) return;
    CorecturiProgram::AleEvaluarii(registru_, garda.get(), rand->id.toStdString(), [this](std::vector<CerereCorectura> cereri) {
        const auto ultima = std::find_if(cereri.begin(), cereri.end(), [](const CerereCorectura& c) {
            return c.Stare != CereriCorectura::StareDeschisa;
        });
        if (ultima == cereri.end())
            return FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Redeschide corectura"),
                                                  QStringLiteral("Evaluarea nu are o cerere de corectura raspunsa sau inchisa."));
        const QString text = QStringLiteral("Cererea ") + QString::fromStdString(CereriCorectura::IdScurt(ultima->Id)) +
                             QStringLiteral(": ") + Prescurtat(QString::fromStdString(CereriCorectura::TextStare(*ultima))) +
                             QStringLiteral("\nCe mai trebuie corectat?");
        CereText(Intrebare(QStringLiteral("Redeschide corectura"), text, CereriCorectura::LungimeComentariu),
                 [this, id = ultima->Id](const QString& comentariu) {
                     CorecturiProgram::Redeschide(registru_, garda.get(), id, comentariu, [this](const QString& eroare) {
                         FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Redeschide corectura"),
                                                        eroare.isEmpty() ? QStringLiteral("Cererea de corectura a fost redeschisa.")
                                                                         : eroare);
                         model->Reincarca();
                     });
                 });
    });
}

void frmRegistru::AfiseazaNetrimise() {
    if (!lblNetrimise) return;
    const TrimitereFundal* trimitere = registru_.Trimiterea();
    const std::optional<long long> netrimise = registru_.Netrimise();
    if (trimitere && trimitere->InCurs())
        lblNetrimise->setText(QStringLiteral("Se trimite..."));
    else
        lblNetrimise->setText(QStringLiteral("Netrimise: ") +
                              (netrimise ? QString::number(*netrimise) : QStringLiteral("?")));
}

// What was sent changes the marks of this computer's rows and the rows of the team's.
void frmRegistru::DupaTrimitere(long long trimise) {
    AfiseazaNetrimise();
    if (trimise > 0) model->Reincarca();
}

void frmRegistru::ArataVederea(RegistruProgram::Vedere vedere) {
    vedere_ = vedere;
    const bool locala = Locala();
    setWindowTitle(Titlu(vedere));
    lblCaption->setText(Titlu(vedere));
    // This computer's sheets only: the team's are read, never changed from here.
    for (ButonImagine* b : {imgDeschide, imgEvaluareNoua, imgSterge}) {
        b->setEnabled(locala);
        b->setVisible(locala);
    }
    imgEchipa->setVisible(locala);
    imgMele->setVisible(!locala);
    lblDoarCitire->setVisible(!locala);
    AscundeTrimisa(!locala);
    AfiseazaControaleCorectura();
    imgFinalizeaza->setVisible(locala);
    // The marks of the view shown only: the team's come once its journal is checked.
    if (!locala) model->SeteazaMarcajele({});
    model->Reincarca();
    CitesteMarcajele();
    ActualizeazaFinalizarea();
}

QString frmRegistru::TextTotal(long long evaluari, long long persoane) {
    // Romanian counts 20 and more (the last two digits) with "de".
    const auto numar = [](long long n, const char* unu, const char* mai) {
        if (n == 1) return QStringLiteral("1 ") + QString::fromLatin1(unu);
        const long long rest = n % 100;
        return QString::number(n) + ((n > 0 && rest == 0) || rest >= 20 ? QStringLiteral(" de ") : QStringLiteral(" ")) +
               QString::fromLatin1(mai);
    };
    return numar(evaluari, "evaluare", "evaluari") + QStringLiteral(", ") + numar(persoane, "persoana", "persoane");
}

void frmRegistru::AfiseazaTotalul() {
    using Total = std::optional<std::pair<long long, long long>>;
    const std::string filtru = txtCauta->text().toStdString();
    QPointer<QLabel> eticheta = lblTotal;
    registru_.Citeste<Total>(
        vedere_, nullptr,
        [filtru](CititorRegistru& r) -> Total {
            const std::optional<long long> evaluari = r.Numara(filtru), persoane = r.NumaraPersoane(filtru);
            if (!evaluari || !persoane) return std::nullopt;
            return std::pair{*evaluari, *persoane};
        },
        [eticheta](Total total) {
            if (eticheta) eticheta->setText(total ? TextTotal(total->first, total->second) : QString());
        });
}

void frmRegistru::Reincarca() {
    model->Reincarca();
    AfiseazaNetrimise();
    CitesteMarcajele();
}

// This computer's register answers each key at once; the team's gets one query once the typing
// pauses, not one per key, and the window says it is loading from the first key.
void frmRegistru::txtCauta_Change(const QString& text) {
    if (Locala() && !pauzaCautare->Asteapta()) return model->Filtreaza(text);
    pauzaCautare->Tasta();
}

const RandEvaluare* frmRegistru::Selectata() {
    const QModelIndex curent = tblEvaluari->currentIndex();
    const RandEvaluare* rand = curent.isValid() ? model->Rand(curent.row()) : nullptr;
    if (!rand)
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Evaluari"),
                                       QStringLiteral("Alegeti mai intai o evaluare din lista."));
    return rand;
}

void frmRegistru::imgDeschide_Click() {
    if (!Locala()) return;  // Enter and a double click reach here in either view
    const RandEvaluare* rand = Selectata();
    if (!rand || !FunctiiGenerale::DeschideEvaluarea(sesiune_, rand->id.toStdString())) return;
    Ferestre::Inchide(sesiune_, IdFereastra);
    FunctiiGenerale::AfiseazaFisaCurenta(sesiune_);
}

void frmRegistru::imgEvaluareNoua_Click() {
    if (!Locala()) return;
    const RandEvaluare* rand = Selectata();
    if (!rand || !sesiune_.Jurnalul().EvaluareNoua(rand->id.toStdString())) return;
    Ferestre::Inchide(sesiune_, IdFereastra);
    FunctiiGenerale::IncepeFisaNouaPentru(sesiune_, sesiune_.FisaCurenta().DatePersoana);
}

void frmRegistru::imgSterge_Click() {
    if (!Locala()) return;
    const RandEvaluare* rand = Selectata();
    if (!rand) return;
    FunctiiGenerale::StergeEvaluarea(sesiune_, rand->id.toStdString(),
                                     IntrebareStergere(*rand, registru_.FiseSalvate(rand->id)));
}

void frmRegistru::imgExport_Click() {
    const QString nume = (Locala() ? QStringLiteral("EVALUARI ") : QStringLiteral("EVALUARI ECHIPA ")) +
                         QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
    const QString cale = FunctiiGenerale::CaleInFolderulFiselor(nume);
    const QString care = Locala() ? QStringLiteral("Evaluarile") : QStringLiteral("Evaluarile echipei");
    registru_.Exporta(vedere_, cale, garda.get(), [this, cale, care](bool scris, const QString& eroare) {
        if (!scris) return FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), eroare);
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Export"),
                                       care + QStringLiteral(" au fost scrise in '") + cale + QStringLiteral("'."));
    });
}

void frmRegistru::imgEvolutie_Click() {
    const RandEvaluare* rand = Selectata();
    if (!rand) return;
    registru_.Evolutie(vedere_, rand->id, garda.get(), [this](std::optional<DateEvolutie> date) {
        if (!date) return;  // the register said why, the first time it failed
        frmEvolutie& evolutie = Ferestre::Instanta<frmEvolutie>(sesiune_);
        evolutie.Afiseaza(*date);
        evolutie.show();
        evolutie.raise();
        evolutie.activateWindow();
    });
}

void frmRegistru::imgTrimite_Click() {
    registru_.Trimite(true);
    AfiseazaNetrimise();
}

// The team register opens on demand; when it cannot, its message is shown and the window
// stays on this computer's assessments.
void frmRegistru::imgEchipa_Click() {
    registru_.DeschideEchipa(garda.get(), [this](bool deschis) {
        if (deschis) ArataVederea(RegistruProgram::Vedere::Echipa);
    });
}

void frmRegistru::imgMele_Click() {
    ArataVederea(RegistruProgram::Vedere::Locala);
    registru_.InchideEchipa();
}

void frmRegistru::imgX_Click() { Ferestre::Inchide(sesiune_, IdFereastra); }

void frmRegistru::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        imgX_Click();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !txtCauta->hasFocus()) {
        e->accept();
        imgDeschide_Click();
        return;
    }
    FereastraSkin::keyPressEvent(e);
}

// The "Trimisa" column hidden from sight and from the screen reader alike.
void frmRegistru::AscundeTrimisa(bool ascunde) {
    tblEvaluari->setColumnHidden(ModelEvaluari::Trimisa, ascunde);
    model->ArataTrimisa(!ascunde);
}

void frmRegistru::PregatesteTastatura() {
    using Accesibilitate::Numeste;
    Numeste(
        tblEvaluari, QStringLiteral("Tabelul evaluarilor"),
        QStringLiteral("Un rand pentru fiecare evaluare, cea mai noua prima: persoana, data, evaluatorul, starea si "
                       "procentul fiecarei sectiuni. Sagetile aleg evaluarea, Enter o deschide."));
    const std::pair<ButonImagine*, const char*> nume[] = {
        {imgDeschide, "Deschide"},
        {imgEvaluareNoua, "Evaluare noua"},
        {imgSterge, "Sterge"},
        {imgExport, "Export"},
        {imgEvolutie, "Evolutie"},
        {imgFinalizeaza, "Finalizeaza si semneaza"},
        {imgTrimite, "Trimite"},
        {imgVerifica, "Verifica conexiunea"},
        {imgEchipa, "Evaluarile echipei"},
        {imgMele, "Evaluarile mele"},
    };
    for (const auto& [buton, text] : nume)
        if (buton) Numeste(buton, QString::fromLatin1(text));
    txtCauta->setFocus();
}

// ---- Signatures ----

// On the top row after the requests' list of this computer, before the password's change.
void frmRegistru::CreeazaFinalizarea() {
    imgFinalizeaza = new ButonImagine(QStringLiteral("btnfinalizeaza"), this, QRect(7560, 330, 1800, 405));
    imgFinalizeaza->setToolTip(QStringLiteral("Finalizeaza si semneaza evaluarea aleasa (completa, nesemnata inca)"));
    connect(imgFinalizeaza, &ButonImagine::clicked, this, &frmRegistru::imgFinalizeaza_Click);
    connect(tblEvaluari->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmRegistru::ActualizeazaFinalizarea);
    connect(model, &QAbstractItemModel::modelReset, this, &frmRegistru::ActualizeazaFinalizarea);
    ActualizeazaFinalizarea();
}

// The check reads every row of the journal, once per change or load of the view: this
// computer's here, the team's on its reading thread.
void frmRegistru::CitesteMarcajele() {
    if (!Locala()) return CitesteMarcajeleEchipei();
    Registru* registru = registru_.Registrul();
    if (!registru) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<VerificareJurnal::Raport> raport = registru->VerificaJurnalul();
    QApplication::restoreOverrideCursor();
    if (!raport) return sesiune_.Mesajele().SpuneEsecul();
    model->SeteazaMarcajele(MarcajeSemnatura::Din(*raport));
}

// The answer is dropped with the window (its guard); one that comes after a switch back to
// this computer's view is not the view's.
void frmRegistru::CitesteMarcajeleEchipei() {
    registru_.VerificaJurnalulEchipei(garda.get(), [this](std::optional<VerificareJurnal::Raport> raport) {
        if (raport && !Locala()) model->SeteazaMarcajele(MarcajeSemnatura::Din(*raport));
    });
}

void frmRegistru::ActualizeazaFinalizarea() {
    const QModelIndex curent = tblEvaluari->currentIndex();
    const RandEvaluare* rand = curent.isValid() ? model->Rand(curent.row()) : nullptr;
    imgFinalizeaza->setEnabled(Locala() && rand && rand->progres == QStringLiteral("completa") &&
                               FinalizareEvaluare::SePoateFinaliza(sesiune_, rand->id.toStdString()));
}

void frmRegistru::imgFinalizeaza_Click() {
    if (!Locala()) return;
    const RandEvaluare* rand = Selectata();
    if (!rand) return;
    FinalizareEvaluare::Porneste(sesiune_, rand->id.toStdString(), false, [](bool) {});
}
