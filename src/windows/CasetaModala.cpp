#include "windows/CasetaModala.h"

#include <QLabel>

#include <algorithm>

#include "windows/Controale.h"

using Ferestre::Id;

CasetaModala::CasetaModala(Id cealalta)
    : FereastraSkin(4680, 3090, Infatisare::ListaImagini::Data1, QStringLiteral("frmmb")), cealalta_(cealalta) {
    setFocusPolicy(Qt::StrongFocus);
    lblCaption = Controale::Eticheta(this, QString(), QRect(840, 0, 2655, 255),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    lblMessage =
        Controale::Eticheta(this, QString(), QRect(480, 630, 2895, 2070),
                            Infatisare::Font(QStringLiteral("Arial"), 9, true), QColor(0, 0, 192), Qt::AlignHCenter);
    CentreazaPeEcran();
}

void CasetaModala::SeteazaCaption(const QString& caption) { lblCaption->setText(caption); }

void CasetaModala::SeteazaMesaj(const QString& mesaj) {
    mesaj_ = mesaj;
    lblMessage->setText(Controale::RanduriPentruAfisare(mesaj));
    // A long list (every person field empty) needs a line or two more than the label's
    // usual height: let it grow down over the panel's bottom margin rather than cut it.
    const int proiectat = Infatisare::Px(2070);
    const int maxim = height() - lblMessage->y() - 6;
    const int necesar = lblMessage->heightForWidth(lblMessage->width());
    lblMessage->resize(lblMessage->width(), std::clamp(necesar, proiectat, std::max(proiectat, maxim)));
}

void CasetaModala::LaActivare() {
    AplicaChrome();
    DezactiveazaCelelalte();
}

void CasetaModala::DezactiveazaCelelalte() {
    Ferestre::Activeaza(
        {Id::frmTest, Id::frmMain, Id::frmSalveaza, Id::frmNF, Id::frmPrint, Id::frmSplash, cealalta_, Id::frmDate},
        false);
}

void CasetaModala::ActiveazaCelelalte() {
    Ferestre::Activeaza(
        {Id::frmTest, Id::frmMain, Id::frmSalveaza, Id::frmNF, Id::frmPrint, Id::frmSplash, Id::frmDate, cealalta_},
        true);
}
