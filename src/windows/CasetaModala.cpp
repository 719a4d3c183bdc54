#include "windows/CasetaModala.h"

#include <QLabel>

#include "chrome/Accesibilitate.h"

#include <algorithm>

#include "windows/Controale.h"
#include "windows/Sesiune.h"

using Ferestre::Id;

namespace {

constexpr int MargineJos = 14;        // px kept clear above the rounded bottom border
constexpr double PuncteMinime = 6.5;  // the smallest letters a long message gets

QFont FontMesaj() { return Infatisare::Font(QStringLiteral("Arial"), 9, true); }

}  // namespace

CasetaModala::CasetaModala(Sesiune& sesiune, Id cealalta)
    : FereastraSkin(4680, 3090, Infatisare::ListaImagini::Data1, QStringLiteral("frmmb")),
      sesiune_(sesiune),
      cealalta_(cealalta) {
    setFocusPolicy(Qt::StrongFocus);
    // Read as an alert: its caption is its name, its message its description.
    Accesibilitate::SeteazaRol(this, QAccessible::AlertMessage);
    lblCaption = Controale::Eticheta(this, QString(), QRect(840, 0, 2655, 255),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    lblMessage = Controale::Eticheta(this, QString(), QRect(480, 630, 2895, 2070), FontMesaj(), QColor(0, 0, 192),
                                     Qt::AlignHCenter);
    CentreazaPeEcran();
}

void CasetaModala::SeteazaCaption(const QString& caption) {
    lblCaption->setText(caption);
    Accesibilitate::Numeste(this, caption);
}

void CasetaModala::SeteazaMesaj(const QString& mesaj) {
    mesaj_ = mesaj;
    lblMessage->setText(Controale::RanduriPentruAfisare(mesaj));
    Accesibilitate::Numeste(this, accessibleName(), mesaj.simplified());
    // A question that changes while the box is open (yes/no in two steps) is announced again.
    if (isActiveWindow()) Accesibilitate::AnuntaAlerta(this);
    // A long text (every person field empty, an error report) may grow down over the
    // panel's bottom margin; if it needs more still, its letters get smaller until it fits
    // inside the border.
    const int proiectat = Infatisare::Px(2070);
    const int maxim = std::max(proiectat, height() - lblMessage->y() - MargineJos);
    MicsoreazaMesajul(maxim);
    lblMessage->resize(lblMessage->width(),
                       std::clamp(lblMessage->heightForWidth(lblMessage->width()), proiectat, maxim));
}

void CasetaModala::MicsoreazaMesajul(int inaltime) {
    QFont font = FontMesaj();
    lblMessage->setFont(font);
    while (lblMessage->heightForWidth(lblMessage->width()) > inaltime && font.pointSizeF() > PuncteMinime) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        lblMessage->setFont(font);
    }
}

void CasetaModala::LaActivare() {
    AplicaChrome();
    Accesibilitate::AnuntaAlerta(this);
    DezactiveazaCelelalte();
}

void CasetaModala::DezactiveazaCelelalte() {
    Ferestre::Activeaza(
        sesiune_,
        {Id::frmTest, Id::frmMain, Id::frmSalveaza, Id::frmNF, Id::frmPrint, Id::frmSplash, cealalta_, Id::frmDate},
        false);
}

void CasetaModala::RedaActivarea() {
    if (QWidget* deschizator = Deschizator(); deschizator && deschizator->isVisible() && deschizator->isEnabled()) {
        deschizator->activateWindow();
        return;
    }
    // The windows that can lie under a box, the one usually on top first.
    for (Id id : {Id::frmIB, Id::frmNF, Id::frmSalveaza, Id::frmTest, Id::frmDate, Id::frmMain}) {
        QWidget* w = Ferestre::Deschisa(sesiune_, id);
        if (w && w->isVisible()) {
            w->activateWindow();
            return;
        }
    }
}

void CasetaModala::ActiveazaCelelalte() {
    Ferestre::Activeaza(
        sesiune_,
        {Id::frmTest, Id::frmMain, Id::frmSalveaza, Id::frmNF, Id::frmPrint, Id::frmSplash, Id::frmDate, cealalta_},
        true);
}
