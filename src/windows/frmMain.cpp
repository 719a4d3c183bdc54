/*
 * Builds the main window from controls placed in twips: the assessed person's data, a comment line
 * and the section rows, plus save, print, new sheet, register and close buttons. Each row has a
 * background, title, start button, percentage bar and label. Row visibility follows the current
 * sheet: the constructor reads each row's completion once, then subscribes to completion changes
 * and unsubscribes in the destructor. Percentages arrive through SeteazaProcent and the
 * coordinator's comments through ArataCorectura. Each activation refreshes the person's data and
 * the rows' screen-reader names, and buttons and keys hand their work to FunctiiGenerale, frmTest
 * and TiparesteFisa with the session.
 */
#include "windows/frmMain.h"
#include "windows/Sesiune.h"

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "windows/Controale.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmIB.h"
#include "windows/frmPrint.h"
#include "windows/frmTest.h"

namespace {

constexpr int PasRand = 600;  // twips between two section rows

// Bold Arial 9.75, used by each of the five person labels.
QFont FontPersoana() { return Infatisare::Font(QStringLiteral("Arial"), 9.75, true); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The order matters: CreeazaControale fills the row arrays that UrmeazaCompletarea and the
// subscription callback index, so both come after it.
frmMain::frmMain(Sesiune& sesiune) : FereastraSkin(11580, 8565, Infatisare::ListaImagini::Data1, QStringLiteral("frmmain")), sesiune_(sesiune) {
    setWindowTitle(QStringLiteral("Talvenor"));
    CuIntrareInBaraDeActivitati();
    CreeazaControale();
    CentreazaPeEcran();
    Fisa& fisa = sesiune_.FisaCurenta();
    // Rows at or beyond the sheet's NrSectiuni count as not completed, and the && keeps
    // EsteCompletata from being asked about them; with 5 sections, rows 5 and up start with bar
    // and percentage hidden.
    for (int i = 0; i < NrRanduriSectiuni; ++i)
        UrmeazaCompletarea(static_cast<std::int16_t>(i), i < fisa.NrSectiuni && fisa.EsteCompletata(i));
    SeteazaTaste({{QStringLiteral("1-8"), QStringLiteral("completeaza sectiunea")},
                  {QStringLiteral("S"), QStringLiteral("salveaza fisa")},
                  {QStringLiteral("T"), QStringLiteral("tipareste fisa")},
                  {QStringLiteral("N"), QStringLiteral("fisa noua")},
                  {QStringLiteral("R"), QStringLiteral("evaluarile inregistrate")}});
    // The callback captures this, so the returned id is kept for the destructor to cancel; from
    // here on, completion changes reported by the sheet reach UrmeazaCompletarea.
    abonament_ = fisa.AbonareCompletare([this](std::int16_t s, bool completata) { UrmeazaCompletarea(s, completata); });
}

// Cancels the constructor's subscription so the sheet no longer calls into this window once it is
// destroyed.
frmMain::~frmMain() { sesiune_.FisaCurenta().Dezaboneaza(abonament_); }

void frmMain::CreeazaControale() {
    lblCaption = Controale::Eticheta(this, QStringLiteral("Talvenor"), QRect(960, 0, 9270, 375),
                                     Infatisare::Font(QStringLiteral("Arial"), 15.75, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    imgX = new ButonImagine(QStringLiteral("btnx"), this, QRect(10530, 270, 735, 720));
    Image3 = Controale::Imagine(this, QRect(390, 780, 915, 810),
                                Infatisare::Imagine(Infatisare::ListaImagini::Data2, QStringLiteral("logo")));

    const QColor text(128, 0, 0);
    const QColor fundal(255, 224, 192);
    // The five person labels share colour, font and an opaque background; the lambda captures text
    // and fundal by reference, so it is only valid inside this function.
    auto persoana = [&](const QRect& twips) {
        QLabel* l = Controale::Eticheta(this, QString(), twips, FontPersoana(), text, Qt::AlignLeft);
        Controale::FaOpaca(l, fundal);
        return l;
    };
    lblNume = persoana(QRect(1785, 795, 3240, 255));
    lblPrenume = persoana(QRect(5160, 795, 4125, 255));
    lblVarsta = persoana(QRect(9405, 795, 705, 255));
    lblTipHandicap = persoana(QRect(1770, 1140, 3720, 495));
    lbladresa = persoana(QRect(5580, 1140, 4545, 690));

    lblCorectura = Controale::Eticheta(this, QString(), QRect(360, 1860, 10900, 420),
                                       Infatisare::Font(QStringLiteral("Arial"), 9.75, true), QColor(192, 0, 0),
                                       Qt::AlignLeft);
    lblCorectura->setTextFormat(Qt::PlainText);  // a comment is shown as typed, never as markup
    lblCorectura->setWordWrap(true);
    // Stays hidden until ArataCorectura receives non-empty comments.
    lblCorectura->hide();

    // Rows are created before the bottom buttons, and must be, since imgTest[0] gets the focus
    // below.
    for (int i = 0; i < NrRanduriSectiuni; ++i) CreeazaRand(i);

    imgSalveazaFisa = new ButonImagine(QStringLiteral("btnsalveazafisa"), this, QRect(3240, 7920, 1485, 405),
                                       QStringLiteral("Salveaza fisa"));
    imgTipareste = new ButonImagine(QStringLiteral("btntipareste"), this, QRect(4920, 7920, 1455, 390),
                                    QStringLiteral("Tipareste"));
    imgFisaNoua = new ButonImagine(QStringLiteral("btnfisanoua"), this, QRect(6600, 7935, 1455, 375),
                                   QStringLiteral("Fisa noua"));
    imgEvaluari =
        new ButonImagine(QStringLiteral("btnevaluari"), this, QRect(8280, 7920, 1455, 390), QStringLiteral("Evaluari"));
    imgTest[0]->setFocus();

    connect(imgX, &ButonImagine::clicked, this, &frmMain::imgX_Click);
    connect(imgSalveazaFisa, &ButonImagine::clicked, this, &frmMain::imgSalveazaFisa_Click);
    connect(imgTipareste, &ButonImagine::clicked, this, &frmMain::imgTipareste_Click);
    connect(imgFisaNoua, &ButonImagine::clicked, this, &frmMain::imgFisaNoua_Click);
    connect(imgEvaluari, &ButonImagine::clicked, this, &frmMain::imgEvaluari_Click);
}

void frmMain::CreeazaRand(int i) {
    // Each row sits PasRand twips below the previous one: row 2's background starts at 2310 + 1200
    // = 3510 twips.
    const int dy = PasRand * i;
    imgBackSectiune[i] =
        Controale::Imagine(this, QRect(165, 2310 + dy, 11175, 600),
                           Infatisare::Imagine(Infatisare::ListaImagini::Data2, QStringLiteral("backsectiune")));
    lblSectiune[i] =
        Controale::Eticheta(this, QString(), QRect(360, 2490 + dy, 7455, 255),
                            Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(0, 0, 192), Qt::AlignLeft);
    imgTest[i] = new ButonImagine(QStringLiteral("btncompleteaza"), this, QRect(7920, 2415 + dy, 1485, 405));
    // i is captured by value, so each button opens its own row's section.
    connect(imgTest[i], &ButonImagine::clicked, this, [this, i] { imgTest_Click(i); });

    auto* bara = new QFrame(this);
    bara->setFrameShape(QFrame::Box);
    bara->setLineWidth(1);
    QPalette paleta = bara->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    paleta.setColor(QPalette::WindowText, Qt::black);
    bara->setPalette(paleta);
    bara->setAutoFillBackground(true);
    // Starting width only; SeteazaProcent resizes the bar to the percentage and keeps this height.
    bara->setGeometry(Infatisare::DinTwips(9405, 2415 + dy, i == 0 ? 1700 : 1695, 390));
    shpProcent[i] = bara;

    lblProc[i] =
        Controale::Eticheta(this, QString(), QRect(9465, 2385 + dy, 1695, 495),
                            Infatisare::Font(QStringLiteral("Arial"), 20.25, true), QColor(0, 0, 0), Qt::AlignLeft);
    // No wrapping, so the percentage stays on one line.
    lblProc[i]->setWordWrap(false);
}

// s must be a valid row index; unlike UrmeazaCompletarea, this method does no range check.
void frmMain::SeteazaProcent(std::int16_t s, const QString& text, float procent) {
    lblProc[s]->setText(text);
    // The text is set first so that NumesteRand reads the new percentage into the button's name.
    NumesteRand(s);
    // The bar is drawn from the unrounded percentage: 1700 twips at 100 %.
    const float twips = procent * static_cast<float>(LatimeBaraTwips) / 100.0f;
    const int px = std::max(0, static_cast<int>(std::nearbyint(twips / Infatisare::TwipsPePixel)));
    QFrame* bara = shpProcent[s];
    bara->resize(px, bara->height());
}

void frmMain::UrmeazaCompletarea(std::int16_t s, bool completata) {
    // Section numbers outside the rows are ignored.
    if (s < 0 || s >= NrRanduriSectiuni) return;
    // Only the bar and percentage follow completion; the start button stays visible either way.
    shpProcent[s]->setVisible(completata);
    lblProc[s]->setVisible(completata);
    NumesteRand(s);
}

// randuri holds zero-based row indexes. Each row is either marked red with a "de corectat" status
// and description, or set back to blue with both cleared, so an empty list removes all earlier
// marks; duplicates and indexes outside the rows change nothing.
void frmMain::ArataCorectura(const QString& comentarii, const std::vector<int>& randuri) {
    lblCorectura->setText(comentarii);
    lblCorectura->setToolTip(comentarii);
    lblCorectura->setVisible(!comentarii.isEmpty());
    // The screen reader gets the same text as the label's name.
    Accesibilitate::Numeste(lblCorectura, comentarii);
    for (int i = 0; i < NrRanduriSectiuni; ++i) {
        const bool marcat = std::find(randuri.begin(), randuri.end(), i) != randuri.end();
        Controale::CuloareText(lblSectiune[i], marcat ? QColor(192, 0, 0) : QColor(0, 0, 192));
        lblSectiune[i]->setStatusTip(marcat ? QStringLiteral("de corectat") : QString());
        lblSectiune[i]->setAccessibleDescription(marcat ? QStringLiteral("de corectat") : QString());
    }
}

void frmMain::NumesteRand(std::int16_t s) {
    const Fisa& fisa = sesiune_.FisaCurenta();
    // Same test as the constructor: a row beyond the sheet's sections reads as not completed.
    const bool completata = s < fisa.NrSectiuni && fisa.EsteCompletata(s);
    const QString titlu = lblSectiune[s]->text();
    // For a completed row titled Memorie at "80 %", the name is "Memorie, completata, 80 %", and
    // the description names key s + 1, so row 0 says tasta 1.
    Accesibilitate::Numeste(imgTest[s],
                            completata ? titlu + QStringLiteral(", completata, ") + lblProc[s]->text()
                                       : titlu + QStringLiteral(", necompletata"),
                            QStringLiteral("Completeaza sectiunea (tasta %1)").arg(s + 1));
}

// Runs at each activation, so the person's data is re-read from the current sheet whenever the
// window becomes active.
void frmMain::LaActivare() {
    const TipulDatePersoana& DatePersoana = sesiune_.FisaCurenta().DatePersoana;
    lblNume->setText(Text(DatePersoana.Nume));
    lblPrenume->setText(Text(DatePersoana.Prenume));
    // An empty age stays blank instead of showing a bare " ani".
    lblVarsta->setText(DatePersoana.Varsta.empty() ? QString() : Text(DatePersoana.Varsta) + QStringLiteral(" ani"));
    lbladresa->setText(Text(DatePersoana.Adresa));
    lblTipHandicap->setText(Text(DatePersoana.TipHandicap));
    // Every row's name is rebuilt from its current title and percentage labels.
    for (std::int16_t s = 0; s < NrRanduriSectiuni; ++s) NumesteRand(s);
    AplicaChrome();
}

void frmMain::imgTest_Click(int index) { frmTest::DeschideSectiunea(sesiune_, static_cast<std::int16_t>(index)); }

void frmMain::imgSalveazaFisa_Click() {
    // Saving and printing both stop here, doing nothing more, when VerificaCompletare returns
    // false.
    if (!FunctiiGenerale::VerificaCompletare(sesiune_)) return;
    FunctiiGenerale::DeschideSalvarea(sesiune_);
}

void frmMain::imgTipareste_Click() {
    if (!FunctiiGenerale::VerificaCompletare(sesiune_)) return;
    TiparesteFisa(sesiune_);
}

void frmMain::imgFisaNoua_Click() {
    FunctiiGenerale::IntreabaFisaNoua(sesiune_);
}

void frmMain::keyPressEvent(QKeyEvent* e) {
    const int tasta = e->key();
    // Qt::Key_1 to Qt::Key_8 are consecutive codes, so key 3 gives row 2.
    if (tasta >= Qt::Key_1 && tasta <= Qt::Key_8) {
        const int rand = tasta - Qt::Key_1;
        // A hidden start button blocks its key, though the key is still accepted below; isHidden
        // tests the button's own flag, whatever the window's visibility.
        if (!imgTest[rand]->isHidden()) imgTest_Click(rand);
    } else if (tasta == Qt::Key_S) {
        imgSalveazaFisa_Click();
    } else if (tasta == Qt::Key_T) {
        imgTipareste_Click();
    } else if (tasta == Qt::Key_N) {
        imgFisaNoua_Click();
    } else if (tasta == Qt::Key_R) {
        imgEvaluari_Click();
    } else {
        // Keys not handled here go to the base class, and the return skips the accept that handled
        // keys get.
        FereastraSkin::keyPressEvent(e);
        return;
    }
    e->accept();
}

void frmMain::imgEvaluari_Click() { FunctiiGenerale::DeschideRegistrul(sesiune_); }

// Only delegates; whether the program closes is decided by CereInchiderea.
void frmMain::imgX_Click() { FunctiiGenerale::CereInchiderea(sesiune_); }
