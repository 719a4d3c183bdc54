/*
 * Builds the person-data window: eight coloured boxes placed in twips, a label bound to each, and
 * the OK and X buttons. Completeaza fills the boxes from a record and keeps a snapshot of their
 * texts in texteCompletate_, so AreText reports only what differs from what was filled in. On
 * confirmation imgOK_Click reads every box and refuses them all if MotivDatePersoanaRefuzate gives
 * a reason. Otherwise it copies each text into the current sheet's DatePersoana and either asks
 * about the empty fields or goes straight to the main window. CreeazaCasute must run before
 * CreeazaEtichetele, which binds labels to the boxes and places "ani" after the age box's final
 * width.
 */
#include "windows/frmDate.h"
#include "windows/Sesiune.h"

#include <algorithm>
#include <string>

#include <QFontMetrics>

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "windows/Controale.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistruProgram.h"
#include "windows/frmIB.h"
#include "windows/frmMain.h"

namespace {

QFont FontCasuta() { return Infatisare::Font(QStringLiteral("Arial"), 11.25, false); }

// Dark blue text on a pale yellow ground, plus the shared font, for both one-line and multi-line
// boxes.
void Coloreaza(QWidget* casuta) {
    QPalette paleta = casuta->palette();
    paleta.setColor(QPalette::Text, QColor(0, 0, 192));
    paleta.setColor(QPalette::Base, QColor(255, 255, 192));
    casuta->setPalette(paleta);
    casuta->setFont(FontCasuta());
}

// The rectangle is in twips and is turned into pixels by Infatisare::DinTwips; with no frame and
// no margins the text fills the whole box.
QLineEdit* UnRand(QWidget* parinte, const QRect& twips) {
    auto* casuta = new QLineEdit(parinte);
    casuta->setGeometry(Infatisare::DinTwips(twips.x(), twips.y(), twips.width(), twips.height()));
    casuta->setFrame(false);
    casuta->setTextMargins(0, 0, 0, 0);
    Coloreaza(casuta);
    return casuta;
}

QPlainTextEdit* MaiMulteRanduri(QWidget* parinte, const QRect& twips) {
    auto* casuta = new QPlainTextEdit(parinte);
    casuta->setGeometry(Infatisare::DinTwips(twips.x(), twips.y(), twips.width(), twips.height()));
    casuta->setFrameShape(QFrame::NoFrame);
    // Without this, Tab would type a tab character into the address and handicap boxes instead of
    // moving to the next field.
    casuta->setTabChangesFocus(true);
    // A text longer than the box shows a scroll bar, so nothing typed is out of sight.
    casuta->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Long lines wrap at the box's width instead of scrolling sideways.
    casuta->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    casuta->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    casuta->document()->setDocumentMargin(1);
    Coloreaza(casuta);
    return casuta;
}

// Widens a one-line box (its left edge stays) so that the longest text it takes, shaped
// like model, shows whole instead of scrolling its first characters out of sight.
void CuprindeModelul(QLineEdit* casuta, const QString& model) {
    // The box only ever grows: std::max keeps the design width when the model already fits.
    constexpr int MarginiSiCursor = 8;  // the box's own text margins and the cursor
    const int necesar = QFontMetrics(casuta->font()).horizontalAdvance(model) + MarginiSiCursor;
    casuta->resize(std::max(casuta->width(), necesar), casuta->height());
}

std::string Text(const QLineEdit* casuta) { return casuta->text().toStdString(); }

std::string Text(const QPlainTextEdit* casuta) { return casuta->toPlainText().toStdString(); }

}  // namespace

// Boxes are created before labels because each label is bound to an existing box.
frmDate::frmDate(Sesiune& sesiune)
    : FereastraSkin(8445, 6180, Infatisare::ListaImagini::Data1, QStringLiteral("frmdate")),
      sesiune_(sesiune),
      registru_(sesiune.Registrul()) {
    lblCaption = Controale::Eticheta(this, QStringLiteral("Fisa Noua"), QRect(840, 0, 6375, 255),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    imgOK = new ButonImagine(QStringLiteral("btnok"), this, QRect(300, 330, 735, 720));
    imgX = new ButonImagine(QStringLiteral("btnx"), this, QRect(7380, 285, 735, 720));
    connect(imgOK, &ButonImagine::clicked, this, &frmDate::imgOK_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmDate::imgX_Click);
    CreeazaCasute();
    CreeazaEtichetele();
    CentreazaPeEcran();
    setWindowTitle(QStringLiteral("Datele persoanei"));
    SeteazaTaste({{QStringLiteral("Tab, Shift+Tab"), QStringLiteral("casuta urmatoare / anterioara")},
                  {QStringLiteral("Enter in Data"), QStringLiteral("confirma datele")}});
}

void frmDate::CreeazaCasute() {
    txtNume = UnRand(this, QRect(3960, 960, 3060, 255));
    txtPrenume = UnRand(this, QRect(3960, 1440, 3375, 255));
    txtVarsta = UnRand(this, QRect(3960, 1920, 450, 255));
    // The design width of 450 twips is widened, if needed, to fit a four-character age.
    CuprindeModelul(txtVarsta, QStringLiteral("0000"));
    txtAdresa = MaiMulteRanduri(this, QRect(3870, 2370, 3540, 570));
    txtTipHandicap = MaiMulteRanduri(this, QRect(3870, 3090, 3555, 555));
    txtNumePrenumeComp = UnRand(this, QRect(3960, 4200, 3375, 255));
    txtFuncLocMunca = UnRand(this, QRect(3960, 4920, 3375, 255));
    txtData = UnRand(this, QRect(3960, 5400, 1095, 255));
    CuprindeModelul(txtData, QStringLiteral("00.00.0000"));

    // Tab follows the order of the fields; Enter on the last one confirms.
    QWidget* ordine[] = {txtNume,        txtPrenume,         txtVarsta,       txtAdresa,
                         txtTipHandicap, txtNumePrenumeComp, txtFuncLocMunca, txtData};
    // StrongFocus lets each box take focus both by Tab and by click.
    for (QWidget* casuta : ordine) casuta->setFocusPolicy(Qt::StrongFocus);
    // Enter in the date box runs the same confirmation as the OK button.
    connect(txtData, &QLineEdit::returnPressed, this, &frmDate::imgOK_Click);
    txtNume->setFocus();
}

void frmDate::CreeazaEtichetele() {
    const QFont font = Infatisare::Font(QStringLiteral("MS Sans Serif"), 8.25, true);
    const QColor albastru(0, 0, 192);
    Controale::Eticheta(this, QStringLiteral("Introduceti datele persoanei si pe ale dv.:"),
                        QRect(2250, 360, 3570, 195), font, albastru, Qt::AlignHCenter);
    struct Eticheta {
        const char* text;
        QRect twips;
        QWidget* casuta;  // the box the label names
    };
    const Eticheta laDreapta[] = {
        {"Nume:", QRect(3075, 960, 555, 195), txtNume},
        {"Prenume:", QRect(2820, 1440, 810, 195), txtPrenume},
        {"Varsta:", QRect(3015, 1935, 615, 195), txtVarsta},
        {"Adresa:", QRect(2970, 2415, 660, 195), txtAdresa},
        {"Tip si grad de handicap:", QRect(1545, 3165, 2085, 195), txtTipHandicap},
        {"Functia si locul de munca:", QRect(1380, 4950, 2250, 195), txtFuncLocMunca},
        {"Data:", QRect(3150, 5430, 480, 195), txtData},
    };
    for (const Eticheta& e : laDreapta) {
        // Right alignment keeps each label's text ending next to its box.
        QLabel* l = Controale::Eticheta(this, QString::fromLatin1(e.text), e.twips, font, albastru, Qt::AlignRight);
        Controale::CresteDupaText(l, e.twips);
        Accesibilitate::LeagaEticheta(l, e.casuta);
    }
    // "ani" follows the age box at the design's distance, however wide the box has grown.
    const int dupaVarsta = txtVarsta->geometry().right() + 1 + Infatisare::Px(4500 - 3960 - 450);
    // Multiplying by TwipsPePixel converts back to twips; std::max keeps the design position 4500
    // when the box did not grow.
    const QRect zonaAni(std::max(4500, dupaVarsta * Infatisare::TwipsPePixel), 1920, 270, 195);
    QLabel* ani = Controale::Eticheta(this, QStringLiteral("ani"), zonaAni, font, albastru, Qt::AlignLeft);
    Controale::CresteDupaText(ani, zonaAni);
    QLabel* completeaza =
        Controale::Eticheta(this, QStringLiteral("Numele si prenumele persoanei care completeaza grila:"),
                            QRect(495, 4095, 3135, 435), font, albastru, Qt::AlignRight);
    Accesibilitate::LeagaEticheta(completeaza, txtNumePrenumeComp);
    // The age box's accessible name carries the unit, which otherwise only the separate "ani"
    // label shows.
    Accesibilitate::Numeste(txtVarsta, QStringLiteral("Varsta, ani"));
}

void frmDate::imgOK_Click() {
    using namespace FunctiiGenerale;
    // The sheet's record is written only after the checks below pass.
    TipulDatePersoana& DatePersoana = sesiune_.FisaCurenta().DatePersoana;
    struct Camp {
        std::string text;
        const char* numeAvertisment;
        std::string* destinatie;
    };
    // Each entry ties a box's text to its name in the empty-fields warning and to its place in the
    // record.
    const Camp campuri[] = {
        {Text(txtNume), "NUME", &DatePersoana.Nume},
        {Text(txtPrenume), "PRENUME", &DatePersoana.Prenume},
        {Text(txtVarsta), "VARSTA", &DatePersoana.Varsta},
        {Text(txtAdresa), "ADRESA", &DatePersoana.Adresa},
        {Text(txtTipHandicap), "TIP_HANDICAP", &DatePersoana.TipHandicap},
        {Text(txtNumePrenumeComp), "NUME_PRENUME_PERSOANA_CARE_A_COMPLETAT_GRILA", &DatePersoana.NumePrenumeComp},
        {Text(txtFuncLocMunca), "FUNCTIA_SI_LOCUL_DE_MUNCA", &DatePersoana.FuncLocMunca},
        {Text(txtData), "DATA_COMPLETARII", &DatePersoana.Data},
    };

    // Nothing is kept while a field holds what the sheet and the register cannot.
    const TipulDatePersoana citite{campuri[0].text, campuri[1].text, campuri[2].text, campuri[3].text,
                                   campuri[4].text, campuri[7].text, campuri[5].text, campuri[6].text};
    // citite follows the record's member order, which puts Data (campuri[7]) before
    // NumePrenumeComp and FuncLocMunca, so its indices are not in sequence.
    const std::string refuz = MotivDatePersoanaRefuzate(citite);
    // With a reason, the error is shown and nothing is stored; the window stays open.
    if (!refuz.empty()) {
        AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), QString::fromStdString(refuz));
        return;
    }

    QString goale;
    bool existaGoale = false;
    // Each empty field adds its name and a '\r', e.g. empty Nume and Data give
    // "NUME\rDATA_COMPLETARII\r".
    for (const Camp& c : campuri) {
        if (c.text.empty()) {
            goale += QString::fromLatin1(c.numeAvertisment) + QLatin1Char('\r');
            existaGoale = true;
        }
    }
    // Values are stored before the question, so they are kept whatever the answer.
    for (const Camp& c : campuri) *c.destinatie = c.text;
    sesiune_.Jurnalul().PersoanaConfirmata();
    // The sheet is marked modified only when the boxes differ from what Completeaza put in them,
    // or hold any text if nothing was filled in.
    if (AreText()) sesiune_.FisaCurenta().MarcheazaModificata();

    if (existaGoale) {
        // Yes goes on to the main window with the fields left empty.
        IntreabaDaNu(sesiune_, QStringLiteral("ATENTIE"),
                     QStringLiteral("Lasati necompletate casutele?: ") + QLatin1Char('\r') + goale,
                     [&s = sesiune_](bool da) {
                         if (da) {
                             Ferestre::Inchide(s, Ferestre::Id::frmDate);
                             frmMain& principala = Ferestre::Instanta<frmMain>(s);
                             principala.show();
                             principala.activateWindow();
                         }
                         InchideIntrebarea(s, !da);
                     });
        return;
    }
    // With no empty fields, the main window is shown and activated before this window closes.
    frmMain& principala = Ferestre::Instanta<frmMain>(sesiune_);
    principala.show();
    principala.activateWindow();
    Ferestre::Inchide(sesiune_, IdFereastra);
}

void frmDate::Completeaza(const TipulDatePersoana& p) {
    const auto pune = [](QLineEdit* casuta, const std::string& text) { casuta->setText(QString::fromStdString(text)); };
    pune(txtNume, p.Nume);
    pune(txtPrenume, p.Prenume);
    pune(txtVarsta, p.Varsta == "0" ? std::string() : p.Varsta);  // "0" is the empty record's age
    txtAdresa->setPlainText(QString::fromStdString(p.Adresa));
    txtTipHandicap->setPlainText(QString::fromStdString(p.TipHandicap));
    pune(txtNumePrenumeComp, p.NumePrenumeComp);
    pune(txtFuncLocMunca, p.FuncLocMunca);
    pune(txtData, p.Data);
    // The snapshot is taken after all the boxes are set, so AreText compares against exactly what
    // was filled in.
    texteCompletate_ = Texte();
}

// AreText tells CereInchiderea whether the boxes hold text beyond what was filled in.
void frmDate::imgX_Click() { FunctiiGenerale::CereInchiderea(sesiune_, AreText()); }

// The order is fixed, six one-line boxes then the two multi-line ones, so the snapshot and the
// current texts compare position by position.
QStringList frmDate::Texte() const {
    QStringList texte;
    for (const QLineEdit* casuta : {txtNume, txtPrenume, txtVarsta, txtNumePrenumeComp, txtFuncLocMunca, txtData})
        texte << casuta->text();
    return texte << txtAdresa->toPlainText() << txtTipHandicap->toPlainText();
}

// Text the user typed: what the boxes hold beyond the values they were filled with.
bool frmDate::AreText() const {
    const QStringList texte = Texte();
    // Never filled: any non-empty box counts as typed text. Otherwise any difference counts,
    // including a box that was cleared.
    if (texteCompletate_.isEmpty())
        return std::any_of(texte.begin(), texte.end(), [](const QString& t) { return !t.isEmpty(); });
    return texte != texteCompletate_;
}
