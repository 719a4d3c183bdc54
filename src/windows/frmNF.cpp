/*
 * Builds a small dialog with one name field and an OK button that creates a folder inside the save
 * dialog's current folder. OK or Enter with a typed name asks Platforma to create it. An existing
 * folder or a forbidden character is reported in a message box; on success the save dialog
 * re-reads its folders before this dialog closes. Closing, by OK or Escape, hands the keyboard
 * back to the save dialog when it is visible.
 */
#include "windows/frmNF.h"
#include "windows/Sesiune.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "chrome/Infatisare.h"
#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "core/Erori.h"
#include "windows/Controale.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Platforma.h"
#include "windows/frmSalveaza.h"

frmNF::frmNF(Sesiune& sesiune) : FereastraSkin(5220, 1380, Infatisare::ListaImagini::Data2, QStringLiteral("frmnf")), sesiune_(sesiune) {
    setWindowTitle(QStringLiteral("Folder nou"));

    lblCaption = Controale::Eticheta(this, QStringLiteral("Creeaza un nou Folder (Dir)"), QRect(645, 0, 3375, 255),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);

    txtDir = new QLineEdit(this);
    txtDir->setGeometry(Infatisare::DinTwips(315, 525, 3720, 390));
    txtDir->setFont(Infatisare::Font(QStringLiteral("Arial"), 14.25, true));
    txtDir->setFrame(false);
    txtDir->setToolTip(QStringLiteral("pentru a nu creea un folder, lasati blanc"));
    Controale::CuloareText(txtDir, QColor(0, 0, 192));
    QPalette paleta = txtDir->palette();
    paleta.setColor(QPalette::Base, QColor(255, 255, 192));
    txtDir->setPalette(paleta);

    imgOK = new ButonImagine(QStringLiteral("btnok"), this, QRect(4125, 345, 735, 720));
    Accesibilitate::Numeste(txtDir, QStringLiteral("Numele folderului nou"), txtDir->toolTip());
    // The name field takes the keyboard first.
    txtDir->setFocus();
    connect(imgOK, &ButonImagine::clicked, this, &frmNF::imgOK_Click);
    // Enter in the field does the same as clicking OK.
    connect(txtDir, &QLineEdit::returnPressed, this, &frmNF::imgOK_Click);
    SeteazaTaste({{QStringLiteral("Enter"), QStringLiteral("creeaza folderul")},
                  {QStringLiteral("Escape"), QStringLiteral("inchide fara a crea")}});
}

void frmNF::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) {
        FereastraSkin::keyPressEvent(e);
        return;
    }
    e->accept();
    Inchide();
}

void frmNF::Inchide() {
    Ferestre::Inchide(sesiune_, IdFereastra);
    // The save dialog takes the keyboard again (without a window manager nothing would).
    if (frmSalveaza* salveaza = Ferestre::DacaExista<frmSalveaza>(sesiune_); salveaza && salveaza->isVisible())
        salveaza->activateWindow();
}

void frmNF::imgOK_Click() {
    // The name is used as typed, without trimming: only an empty field skips creation, while a
    // name made of spaces is tried.
    const QString nume = txtDir->text();
    if (!nume.isEmpty()) {
        frmSalveaza& salveaza = Ferestre::Instanta<frmSalveaza>(sesiune_);
        // The full path joins the save dialog's current folder and the typed name.
        const int cod = Platforma::CreeazaFolder(Platforma::CaleCompleta(salveaza.CaleCurenta(), nume));
        // EroareAccesCale is reported as an existing folder and CaleNegasita as a forbidden
        // character; each returns before Inchide.
        if (cod == Erori::EroareAccesCale) {
            FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), QStringLiteral("Mai exista deja folder-ul"));
            return;
        }
        if (cod == Erori::CaleNegasita) {
            FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"),
                                           QStringLiteral("Va rugam nu folositi caractere precum: / \\ | : ;"));
            return;
        }
        // Other failures show no message: the two above are the ones a user can mend by typing.
        if (cod != Platforma::FaraEroare) return;
        // The save dialog's list is refreshed so that the new folder shows in it.
        salveaza.RecitesteFoldere();
    }
    // Reached after a successful creation or with an empty field.
    Inchide();
}
