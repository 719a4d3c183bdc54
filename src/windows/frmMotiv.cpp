/*
 * Builds a reusable one-line text box and runs one question at a time through it. Cere takes the
 * session's instance from Ferestre::Instanta and stores the continuation. It fills title, message,
 * length limit, empty rule and key help from the Intrebare, then shows the box with the field
 * focused. OK trims the text and either shows the question's Lipsa message or finishes; Renunta
 * and Escape finish with no text. Termina takes the continuation out, closes the box and only then
 * calls it.
 */
#include "windows/frmMotiv.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "chrome/Infatisare.h"
#include "windows/Controale.h"
#include "windows/Sesiune.h"

namespace {

const QColor CuloareText(0, 0, 192);

}  // namespace

// These defaults are replaced by Pregateste for each question; the message label comes from the
// base box and is placed above the field.
frmMotiv::frmMotiv(Sesiune& sesiune) : CasetaModala(sesiune, Ferestre::Id::frmMB) {
    setWindowTitle(QStringLiteral("Motivul corecturii"));
    SeteazaCaption(windowTitle());
    lblMessage->setGeometry(Infatisare::DinTwips(480, 540, 2895, 1080));
    txtMotiv = new QLineEdit(this);
    txtMotiv->setGeometry(Infatisare::DinTwips(480, 1680, 2895, 360));
    txtMotiv->setFont(Infatisare::Font(QStringLiteral("Arial"), 9.75, true));
    txtMotiv->setMaxLength(LungimeMaxima);
    Controale::CuloareText(txtMotiv, CuloareText);
    QPalette paleta = txtMotiv->palette();
    paleta.setColor(QPalette::Base, QColor(255, 255, 192));
    txtMotiv->setPalette(paleta);
    Accesibilitate::Numeste(txtMotiv, QStringLiteral("Motivul corecturii"));
    // Enter in the field acts as OK, which is why keyPressEvent handles only Escape.
    connect(txtMotiv, &QLineEdit::returnPressed, this, &frmMotiv::imgOK_Click);
    lblEroare =
        Controale::Eticheta(this, QString(), QRect(480, 2100, 2895, 600),
                            Infatisare::Font(QStringLiteral("Arial"), 8.25, true), QColor(176, 0, 0), Qt::AlignLeft);
    imgRenunta = new ButonImagine(QStringLiteral("btnx"), this, QRect(3615, 285, 735, 720), QStringLiteral("Renunta"));
    imgOK = new ButonImagine(QStringLiteral("btnok"), this, QRect(3615, 2040, 735, 720));
    lblTaste = Controale::Eticheta(this, QStringLiteral("Renunta: Esc\nOK: Enter"), QRect(3330, 1230, 1260, 420),
                                   Infatisare::Font(QStringLiteral("Arial"), 7.5, true), CuloareText, Qt::AlignHCenter);
    connect(imgOK, &ButonImagine::clicked, this, &frmMotiv::imgOK_Click);
    connect(imgRenunta, &ButonImagine::clicked, this, &frmMotiv::imgRenunta_Click);
}

void frmMotiv::Cere(Sesiune& s, const Intrebare& intrebare, Raspuns raspuns) {
    frmMotiv& caseta = Ferestre::Instanta<frmMotiv>(s);
    // If the box is already waiting on a question, that question's continuation is replaced here
    // and never runs.
    caseta.raspuns_ = std::move(raspuns);
    caseta.Pregateste(intrebare);
    caseta.show();
    caseta.raise();
    caseta.activateWindow();
    caseta.txtMotiv->setFocus();
}

void frmMotiv::Pregateste(const Intrebare& intrebare) {
    setWindowTitle(intrebare.Titlu);
    SeteazaCaption(intrebare.Titlu);
    lblMessage->setText(intrebare.Text);
    MicsoreazaMesajul(lblMessage->height());
    Accesibilitate::Numeste(this, intrebare.Titlu, intrebare.Text);
    Accesibilitate::Numeste(txtMotiv, intrebare.Titlu);
    txtMotiv->setMaxLength(intrebare.LungimeMaxima);
    golPermis_ = intrebare.GolPermis;
    lipsa_ = intrebare.Lipsa;
    // A previous question's error is cleared so that it does not show under the new one.
    lblEroare->clear();
    SeteazaTaste({{QStringLiteral("Enter"), intrebare.TastaEnter}, {QStringLiteral("Escape"), intrebare.TastaEscape}});
}

void frmMotiv::CereCorectura(Sesiune& s, Raspuns raspuns) {
    Intrebare intrebare;
    intrebare.Titlu = QStringLiteral("Motivul corecturii");
    intrebare.Text = QStringLiteral(
        "Evaluarea este finalizata si semnata. O schimbare a ei este o corectura, inregistrata cu motivul ei si "
        "semnata din nou. Motivul corecturii:");
    intrebare.Lipsa = QStringLiteral("Scrieti motivul corecturii (un rand de text).");
    intrebare.TastaEnter = QStringLiteral("inregistreaza corectura cu acest motiv");
    intrebare.TastaEscape = QStringLiteral("renunta (evaluarea ramane cum a fost semnata)");
    Cere(s, intrebare, std::move(raspuns));
}

void frmMotiv::imgOK_Click() {
    // A text of only spaces trims to empty and is refused unless GolPermis is set.
    const QString motiv = txtMotiv->text().trimmed();
    if (motiv.isEmpty() && !golPermis_) {
        lblEroare->setText(lipsa_);
        // The error joins the field's accessible description, so a screen reader reads it with the
        // refocused field.
        Accesibilitate::Numeste(txtMotiv, txtMotiv->accessibleName(), lblEroare->text());
        txtMotiv->setFocus();
        return;
    }
    // An empty text arrives here only when GolPermis is set.
    Termina(motiv.toStdString());
}

void frmMotiv::imgRenunta_Click() { Termina(std::nullopt); }

// The box is gone before the answer runs: what it runs may show a message box.
void frmMotiv::Termina(std::optional<std::string> motiv) {
    // Moved out and cleared first, so the continuation runs at most once even if Termina is
    // reached again; a Cere made inside it sets a new raspuns_ that nothing after it overwrites.
    const Raspuns raspuns = std::move(raspuns_);
    raspuns_ = nullptr;
    ActiveazaCelelalte();
    Ferestre::Inchide(sesiune_, IdFereastra);
    RedaActivarea();
    // Renunta passes std::nullopt; with no continuation stored, nothing runs.
    if (raspuns) raspuns(std::move(motiv));
}

void frmMotiv::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return imgRenunta_Click();
    }
    CasetaModala::keyPressEvent(e);
}
