/*
 * The questionnaire window steps through the questions of one section of the session's current
 * sheet and ends on a results page. DeschideSectiunea sets SectiuneCurenta, resets
 * IntrebareCurenta to 0 and has FunctiiGenerale show the question. A chosen variant, by click or
 * by digit key, reaches optVariante_Click through the button group, which stores it in the sheet
 * and tells the journal. Next and Prev move IntrebareCurenta. After the last question
 * AfisareRezultate computes the section's results, shows them here and in the main window, and may
 * offer to finalise the sheet. Rectangles are given in twips.
 */
#include "windows/frmTest.h"
#include "windows/Sesiune.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "core/Numere16.h"
#include "windows/Controale.h"
#include "windows/FinalizareEvaluare.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistruProgram.h"
#include "windows/frmMain.h"

namespace {

// An option button whose text wraps at words inside its width and that answers a click
// anywhere on it, as a whole variant row should. The digit key that chooses the row is
// written before its text.
class OptiuneVarianta : public QRadioButton {
public:
    // The shown key is the row's index plus one, so row 0 is chosen with "1".
    OptiuneVarianta(QWidget* parinte, int index) : QRadioButton(parinte), tasta_(QString::number(index + 1)) {}

protected:
    // The text is cleared before the style paints, so the style draws only the round indicator.
    // The key and the wrapped text are then drawn by hand to the right of it.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton optiune;
        initStyleOption(&optiune);
        optiune.text.clear();
        const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &optiune, this);
        optiune.rect = indicator;
        p.drawPrimitive(QStyle::PE_IndicatorRadioButton, optiune);
        QRect zonaText = rect().adjusted(indicator.right() + 5, 0, -2, 0);
        p.setPen(palette().color(QPalette::WindowText));
        const QString tasta = tasta_ + QStringLiteral(".");
        p.drawText(zonaText, Qt::AlignLeft | Qt::AlignVCenter, tasta);
        // The text starts after the width of "8. " on every row, so the texts of all rows line up
        // whatever the key's width.
        zonaText.setLeft(zonaText.left() + fontMetrics().horizontalAdvance(QStringLiteral("8. ")));
        p.drawText(zonaText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
        p.end();
        // The focus frame is drawn only when the focus came from the keyboard, so a mouse click
        // leaves no frame.
        if (hasFocus() && Accesibilitate::FocusDinTastatura(this)) Accesibilitate::DeseneazaCadruFocus(this);
    }

    // Any point inside the button counts as a hit, so a click on the wrapped text also chooses the
    // variant.
    bool hitButton(const QPoint& punct) const override { return rect().contains(punct); }

private:
    QString tasta_;
};

// One variant row's placement in twips: the option's top and width, the points label's top and the
// background image's corner.
struct RandVarianta {
    int optiuneSus;
    int optiuneLatime;
    int punctajSus;
    int fundalStanga;
    int fundalSus;
};

// Option tops step by 600 twips (1845, 2445, …). Each points label sits 105 twips lower than its
// option, e.g. 1950 against 1845.
constexpr RandVarianta Randuri[NrMaximVariante] = {
    {1845, 8055, 1950, 375, 1740}, {2445, 8040, 2550, 390, 2355}, {3045, 8025, 3150, 390, 2955},
    {3645, 8040, 3750, 390, 3555}, {4245, 8055, 4350, 390, 4140}, {4845, 8055, 4950, 405, 4770},
    {5445, 8055, 5550, 405, 5355}, {6045, 8055, 6150, 405, 5970},
};

constexpr int OptiuneStanga = 945;
constexpr int OptiuneInaltime = 495;
constexpr int PunctajStanga = 465;
constexpr int PunctajLatime = 435;
constexpr int PunctajInaltime = 285;

// The same rectangle serves at creation and at every later text change, so the label always grows
// from the same place.
QRect ZonaPunctaj(int i) { return QRect(PunctajStanga, Randuri[i].punctajSus, PunctajLatime, PunctajInaltime); }

// The results panel: label and value of each result, both rectangles in twips.
const QRect ZonaPunctajFinal(5700, 2685, 1095, 495);
// These three rectangles are used again by SeteazaRezultat, which picks one by comparing the label
// pointer.
const QRect ZonaPunctajMaxim(5700, 3285, 1095, 495);
const QRect ZonaProcent(5700, 3885, 1185, 495);

QFont FontRezultat() { return Infatisare::Font(QStringLiteral("Arial"), 18, true); }

// The results as one line: "Sectiunea A, Autonomie: 12 puncte din 20, 60 %". The letter is
// the one the title starts with ("A. Autonomie"), else the section's place.
QString TextRezultate(int s, const std::string& titluSectiune, const QString& punctaj, const QString& maxim,
                      QString procent) {
    // Example: s = 2 with title "Mobilitate" keeps the letter C. Title "A. Autonomie" gives the
    // letter from LiteraSectiune and the title "Autonomie".
    QString titlu = QString::fromStdString(titluSectiune).trimmed();
    QString litera = QString(QChar(u'A' + s));
    // More than two characters are needed, so a bare "A." keeps the letter from the section's
    // place and its own text as title.
    if (titlu.size() > 2 && titlu.at(0).isLetter() && titlu.at(1) == QLatin1Char('.')) {
        litera = QString::fromStdString(ScorSectiune::LiteraSectiune(titlu.toStdString()));
        titlu = titlu.mid(2).trimmed();
    }
    // A trailing percent sign gets a space before it: "60%" becomes "60 %".
    if (procent.endsWith(QLatin1Char('%'))) procent.insert(procent.size() - 1, QLatin1Char(' '));
    return QStringLiteral("Sectiunea %1, %2: %3 puncte din %4, %5").arg(litera, titlu, punctaj, maxim, procent);
}

}  // namespace

frmTest::frmTest(Sesiune& sesiune)
    : FereastraSkin(9540, 7755, Infatisare::ListaImagini::Data1, QStringLiteral("frmtest")),
      sesiune_(sesiune),
      registru_(sesiune.Registrul()) {
    // Building order matters for stacking: widgets made later lie above earlier ones.
    // imgFinalizeaza and lblProgres share the same top-left corner.
    lblCaption = Controale::Eticheta(this, QStringLiteral("lblCaption"), QRect(840, 0, 7365, 255),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    lblIntrebare =
        Controale::Eticheta(this, QStringLiteral("Label1"), QRect(390, 810, 7785, 930),
                            Infatisare::Font(QStringLiteral("Arial"), 12, true), QColor(0, 0, 192), Qt::AlignHCenter);
    CreeazaRezultatele();
    CreeazaRandurile();
    CreeazaButoanele();
    CreeazaFinalizarea();
    SeteazaTaste({{QStringLiteral("1-8"), QStringLiteral("alege varianta")},
                  {QStringLiteral("Sageti sus, jos"), QStringLiteral("varianta anterioara / urmatoare")},
                  {QStringLiteral("Enter"), QStringLiteral("intrebarea urmatoare")},
                  {QStringLiteral("Backspace"), QStringLiteral("intrebarea anterioara")},
                  {QStringLiteral("Escape"), QStringLiteral("inchide sectiunea")}});
    lblProgres =
        Controale::Eticheta(this, QString(), QRect(405, 6990, 5550, 285),
                            Infatisare::Font(QStringLiteral("Arial"), 9.75, true), QColor(0, 0, 128), Qt::AlignLeft);
    CentreazaPeEcran();
}

void frmTest::CreeazaRandurile() {
    const QPixmap fundal = Infatisare::Imagine(Infatisare::ListaImagini::Data1, QStringLiteral("backvarianta"));
    for (int i = 0; i < NrMaximVariante; ++i) {
        const RandVarianta& r = Randuri[i];
        imgBackVarianta[i] = Controale::Imagine(this, QRect(r.fundalStanga, r.fundalSus, 8820, 690), fundal);
    }
    grup_ = new QButtonGroup(this);
    // The variants lie in a group that a screen reader names by the question.
    const QRect zonaGrup =
        Infatisare::DinTwips(OptiuneStanga, Randuri[0].optiuneSus, Randuri[0].optiuneLatime,
                             Randuri[NrMaximVariante - 1].optiuneSus + OptiuneInaltime - Randuri[0].optiuneSus);
    grupVariante = new QWidget(this);
    // The extra 30 pixels on the right keep the widest option inside the group.
    grupVariante->setGeometry(zonaGrup.adjusted(0, 0, Infatisare::Px(30), 0));
    Accesibilitate::SeteazaRol(grupVariante, QAccessible::Grouping);
    for (int i = 0; i < NrMaximVariante; ++i) {
        lblPunctaj[i] =
            Controale::Eticheta(this, QStringLiteral("0 p"), ZonaPunctaj(i),
                                Infatisare::Font(QStringLiteral("Arial"), 12, true), QColor(192, 0, 0), Qt::AlignRight);
        Controale::CresteDupaText(lblPunctaj[i], ZonaPunctaj(i));
    }
    for (int i = 0; i < NrMaximVariante; ++i) {
        const RandVarianta& r = Randuri[i];
        auto* optiune = new OptiuneVarianta(grupVariante, i);
        optiune->setText(QStringLiteral("y"));
        optiune->setGeometry(Infatisare::DinTwips(OptiuneStanga, r.optiuneSus, r.optiuneLatime, OptiuneInaltime)
                                 .translated(-zonaGrup.topLeft()));
        optiune->setFont(Infatisare::Font(QStringLiteral("Arial"), 9.75, true));
        // Tab reaches the variants (the arrow keys then choose among them); a click leaves
        // the focus where it was.
        optiune->setFocusPolicy(Qt::TabFocus);
        QPalette paleta = optiune->palette();
        paleta.setColor(QPalette::WindowText, QColor(0, 0, 128));
        paleta.setColor(QPalette::Window, QColor(255, 255, 192));
        paleta.setColor(QPalette::Button, QColor(255, 255, 192));
        optiune->setPalette(paleta);
        optiune->setAutoFillBackground(true);
        // The button id is the variant index, which idClicked passes to optVariante_Click.
        grup_->addButton(optiune, i);
        optVariante[i] = optiune;
    }
    connect(grup_, &QButtonGroup::idClicked, this, &frmTest::optVariante_Click);
}

void frmTest::CreeazaRezultatele() {
    imgBackRez = Controale::Imagine(this, QRect(2430, 2175, 4650, 2520),
                                    Infatisare::Imagine(Infatisare::ListaImagini::Data1, QStringLiteral("backrez")));
    // The panel takes the focus on the results page, where a screen reader reads its one line.
    Accesibilitate::SeteazaRol(imgBackRez, QAccessible::StaticText);
    imgBackRez->setFocusPolicy(Qt::TabFocus);
    const QColor albastru(0, 0, 192);
    const QColor rosu(192, 0, 0);
    // Each label is grown from its twips rectangle; the value labels regrow from the same
    // rectangles in SeteazaRezultat.
    auto eticheta = [&](const QString& text, const QRect& twips, const QColor& culoare, Qt::Alignment aliniere) {
        QLabel* l = Controale::Eticheta(this, text, twips, FontRezultat(), culoare, aliniere);
        Controale::CresteDupaText(l, twips);
        return l;
    };
    lblLabelPunctajFinal =
        eticheta(QStringLiteral("Punctaj final:"), QRect(2925, 2685, 2415, 495), albastru, Qt::AlignRight);
    lblLabelPunctajMaxim =
        eticheta(QStringLiteral("Punctaj maxim:"), QRect(2565, 3285, 2775, 495), albastru, Qt::AlignRight);
    lblLabelProcent = eticheta(QStringLiteral("Procent:"), QRect(3765, 3885, 1575, 495), albastru, Qt::AlignRight);
    lblPunctajFinal = eticheta(QStringLiteral("0"), ZonaPunctajFinal, rosu, Qt::AlignLeft);
    lblPunctajMaxim = eticheta(QStringLiteral("0"), ZonaPunctajMaxim, rosu, Qt::AlignLeft);
    lblProcent = eticheta(QStringLiteral("0"), ZonaProcent, QColor(0, 0, 0), Qt::AlignLeft);
}

void frmTest::CreeazaButoanele() {
    imgPrev = new ButonImagine(QStringLiteral("btnprev"), this, QRect(6165, 6900, 1410, 585));
    imgNext = new ButonImagine(QStringLiteral("btnnext"), this, QRect(7545, 6900, 1395, 585));
    imgX = new ButonImagine(QStringLiteral("btnx"), this, QRect(8460, 285, 735, 720));
    connect(imgPrev, &ButonImagine::clicked, this, &frmTest::imgPrev_Click);
    connect(imgNext, &ButonImagine::clicked, this, &frmTest::imgNext_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmTest::imgX_Click);
}

void frmTest::SeteazaPunctaj(int i, const QString& text) {
    lblPunctaj[i]->setText(text);
    Controale::CresteDupaText(lblPunctaj[i], ZonaPunctaj(i));
}

void frmTest::SeteazaRezultat(QLabel* eticheta, const QString& text) {
    eticheta->setText(text);
    // Any label that is neither final nor maximum points falls to the percentage rectangle.
    const QRect zona = eticheta == lblPunctajFinal   ? ZonaPunctajFinal
                       : eticheta == lblPunctajMaxim ? ZonaPunctajMaxim
                                                     : ZonaProcent;
    Controale::CresteDupaText(eticheta, zona);
}

void frmTest::DeschideSectiunea(Sesiune& sesiune, std::int16_t s) {
    // Ferestre::Instanta returns the session's frmTest for this id, so opening another section
    // reuses the same window.
    frmTest& fereastra = Ferestre::Instanta<frmTest>(sesiune);
    fereastra.SectiuneCurenta = s;
    // Every opening starts at the first question, also when another section is open.
    fereastra.IntrebareCurenta = 0;
    fereastra.show();
    fereastra.raise();
    fereastra.activateWindow();
    const TipulSectiune& sectiune = sesiune.FisaCurenta().Sectiuni[s];
    FunctiiGenerale::AfiseazaIntrebare(sesiune, sectiune.Intrebari[fereastra.IntrebareCurenta]);
    // The caption is set only after the question is shown, from the section's title.
    fereastra.lblCaption->setText(QString::fromStdString(sectiune.Titlu));
}

void frmTest::optVariante_Click(int index) {
    TipulIntrebare& intrebare = Sectiune().Intrebari[IntrebareCurenta];
    // A variant that ScorSectiune refuses for this question leaves the sheet unmarked and the
    // journal untold.
    if (!ScorSectiune::RaspunsAcceptat(intrebare, index)) return;
    intrebare.VariantaAleasa = static_cast<std::int16_t>(index);
    sesiune_.FisaCurenta().MarcheazaModificata();
    sesiune_.Jurnalul().RaspunsAles(SectiuneCurenta, IntrebareCurenta, static_cast<std::int16_t>(index));
}

void frmTest::imgPrev_Click() {
    if (IntrebareCurenta > 0) {
        // On the results page this steps back from NrIntrebari to the last question. At question 0
        // the window closes instead.
        IntrebareCurenta = Numere16::Scade(IntrebareCurenta, 1);
        FunctiiGenerale::AfiseazaIntrebare(sesiune_, Sectiune().Intrebari[IntrebareCurenta]);
    } else {
        Inchide();
    }
}

void frmTest::imgNext_Click() {
    // Example with n = 12: from question 10 Next shows 11, from 11 it shows the results and sets
    // 12, and from 12 it resets to 0 and closes. With n = 0 the last index is -1, so Next closes
    // at once.
    const std::int16_t n = Sectiune().NrIntrebari;
    const std::int16_t ultima = Numere16::Scade(n, 1);
    if (IntrebareCurenta < ultima) {
        IntrebareCurenta = Numere16::Aduna(IntrebareCurenta, 1);
        FunctiiGenerale::AfiseazaIntrebare(sesiune_, Sectiune().Intrebari[IntrebareCurenta]);
    } else if (IntrebareCurenta == ultima) {
        AfisareRezultate();
        IntrebareCurenta = n;
    } else {
        IntrebareCurenta = 0;
        Inchide();
    }
}

void frmTest::imgX_Click() {
    // The question index is reset to 0 before the window closes.
    IntrebareCurenta = 0;
    Inchide();
}

void frmTest::Inchide() {
    Ferestre::Inchide(sesiune_, IdFereastra);
    // Back to the main window, which takes the keyboard again.
    if (frmMain* principala = Ferestre::DacaExista<frmMain>(sesiune_); principala && principala->isVisible())
        principala->activateWindow();
}

void frmTest::AfisareRezultate() {
    using namespace FunctiiGenerale;
    Fisa& fisa = sesiune_.FisaCurenta();
    const std::int16_t s = SectiuneCurenta;
    // The results must be computed before Punctaj, PunctajMaxim and Procent are read below.
    fisa.CalculeazaRezultate(s);
    AscundeVariante(sesiune_);
    lblIntrebare->setText(QStringLiteral("Rezultate"));
    const TipulSectiune& sectiune = fisa.Sectiuni[s];
    // The percentage text is computed once and used for the label, the spoken line and the main
    // window's row.
    const QString procent = TextProcentAfisat(sectiune.Procent);
    SeteazaRezultat(lblPunctajFinal, QString::fromStdString(ScorSectiune::TextPunctaj(sectiune.Punctaj)));
    SeteazaRezultat(lblPunctajMaxim, QString::fromStdString(ScorSectiune::TextPunctaj(sectiune.PunctajMaxim)));
    SeteazaRezultat(lblProcent, procent);
    for (QWidget* l : std::initializer_list<QWidget*>{imgBackRez, lblPunctajMaxim, lblPunctajFinal, lblProcent,
                                                      lblLabelPunctajFinal, lblLabelPunctajMaxim, lblLabelProcent})
        l->show();
    // The spoken line is built from the labels' texts after they are set, so it matches what is
    // shown.
    Accesibilitate::Numeste(
        imgBackRez, TextRezultate(s, sectiune.Titlu, lblPunctajFinal->text(), lblPunctajMaxim->text(), procent));
    imgBackRez->setFocus();

    Ferestre::Instanta<frmMain>(sesiune_).SeteazaProcent(s, procent, sectiune.Procent);
    // The section is marked completed before ArataFinalizarea, whose ToateCompletate check must
    // count this section.
    fisa.MarcheazaCompletata(s, true);
    fisa.MarcheazaModificata();
    sesiune_.Jurnalul().RezultateAfisate(s);
    ArataFinalizarea();
}

TipulSectiune& frmTest::Sectiune() { return sesiune_.FisaCurenta().Sectiuni[SectiuneCurenta]; }

void frmTest::keyPressEvent(QKeyEvent* e) {
    const int tasta = e->key();
    // Keys 1 to 8 map to indexes 0 to 7. A hidden variant is not chosen.
    if (tasta >= Qt::Key_1 && tasta <= Qt::Key_8) {
        QRadioButton* optiune = optVariante[tasta - Qt::Key_1];
        if (!optiune->isHidden()) {
            // click() goes through the button group, so optVariante_Click runs as with the mouse.
            optiune->click();
            // The keyboard stands on the variant now chosen (the arrow keys go on from it).
            if (QAbstractButton* aleasa = grup_->checkedButton()) aleasa->setFocus(Qt::ShortcutFocusReason);
        }
    } else if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter) {
        imgNext_Click();
    } else if (tasta == Qt::Key_Backspace) {
        imgPrev_Click();
    } else if (tasta == Qt::Key_Escape) {
        imgX_Click();
    } else {
        // Other keys go to the base window unaccepted.
        FereastraSkin::keyPressEvent(e);
        return;
    }
    e->accept();
}

// ---- Finalising the sheet ----

void frmTest::CreeazaFinalizarea() {
    imgFinalizeaza = new ButonImagine(QStringLiteral("btnfinalizeaza"), this, QRect(405, 6990, 1800, 405),
                                      QStringLiteral("Finalizeaza si semneaza"));
    imgFinalizeaza->setToolTip(QStringLiteral("Finalizeaza si semneaza evaluarea: toate sectiunile sunt completate"));
    imgFinalizeaza->hide();
    connect(imgFinalizeaza, &ButonImagine::clicked, this, &frmTest::imgFinalizeaza_Click);
}

// Offered once every section is completed, for a sheet the register records and whose version
// is not signed yet.
void frmTest::ArataFinalizarea() {
    const JurnalFisa& jurnal = sesiune_.Jurnalul();
    const std::string& id = jurnal.Blocarea().Id();
    // The button shows only when every section is completed, the sheet has a lock id, the journal
    // records it and that id is not signed yet.
    imgFinalizeaza->setVisible(sesiune_.FisaCurenta().ToateCompletate() && !id.empty() && !jurnal.Neinregistrata() &&
                               !FinalizareEvaluare::Semnata(sesiune_, id));
}

void frmTest::imgFinalizeaza_Click() {
    const std::string id = sesiune_.Jurnalul().Blocarea().Id();
    // An empty lock id or a failed completion check stops here and nothing is started.
    if (id.empty() || !FunctiiGenerale::VerificaCompletare(sesiune_)) return;
    // QPointer lets the callback skip the window if it is gone before finalisation ends. The
    // button hides only when signing succeeded.
    QPointer<frmTest> fereastra = this;
    FinalizareEvaluare::Porneste(sesiune_, id, true, [fereastra](bool semnata) {
        if (fereastra && semnata) fereastra->imgFinalizeaza->hide();
    });
}
