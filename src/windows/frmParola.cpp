#include "windows/frmParola.h"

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

// Rows of the panel, in twips from the window's top.
constexpr int RandParola = 1050;
constexpr int RandRepeta = 1470;
constexpr int RandAvertisment = 1890;
constexpr int RandEroare = 2370;
// The box's skin widened so that a sentence fits on two lines.
constexpr int LatimePx = 540;

const QColor CuloareText(0, 0, 192);
const QColor CuloareEroare(176, 0, 0);

QFont FontText() { return Infatisare::Font(QStringLiteral("Arial"), 8.25, true); }

QLabel* Rand(QWidget* parinte, int sus, int inaltime, const QColor& culoare) {
    return Controale::Eticheta(parinte, QString(), QRect(480, sus, 2895, inaltime), FontText(), culoare,
                               Qt::AlignLeft | Qt::AlignTop);
}

// Characters as a person counts them (a letter outside the basic plane is one).
qsizetype Caractere(const QString& text) { return text.toUcs4().size(); }

}  // namespace

frmParola::frmParola(Sesiune& sesiune)
    : FereastraSkin(4680, 3090, Infatisare::ListaImagini::Data1, QStringLiteral("frmmb")), sesiune_(sesiune) {
    setWindowTitle(QStringLiteral("Parola registrului"));
    lblCaption = Controale::Eticheta(this, windowTitle(), QRect(840, 0, 2655, 255),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);
    Accesibilitate::Numeste(this, windowTitle());

    lblMotiv = Rand(this, 540, 450, CuloareText);
    // Made before the other fields, so that Tab reaches it first when it is shown.
    lblVeche = Controale::Eticheta(this, QStringLiteral("Parola de acum:"), QRect(480, RandParola, 1440, 360),
                                   FontText(), CuloareText, Qt::AlignLeft | Qt::AlignVCenter);
    txtVeche = CampParola(QRect(1980, RandParola, 1395, 360), QStringLiteral("Parola de acum"));
    Accesibilitate::LeagaEticheta(lblVeche, txtVeche);
    lblParola = Controale::Eticheta(this, QString(), QRect(480, RandParola, 1440, 360), FontText(), CuloareText,
                                    Qt::AlignLeft | Qt::AlignVCenter);
    txtParola = CampParola(QRect(1980, RandParola, 1395, 360), QStringLiteral("Parola"));
    lblRepeta = Controale::Eticheta(this, QStringLiteral("Repetati parola:"), QRect(480, RandRepeta, 1440, 360),
                                    FontText(), CuloareText, Qt::AlignLeft | Qt::AlignVCenter);
    txtRepeta = CampParola(QRect(1980, RandRepeta, 1395, 360), QStringLiteral("Repetati parola"));
    Accesibilitate::LeagaEticheta(lblRepeta, txtRepeta);
    lblAvertisment = Rand(this, RandAvertisment, 450, CuloareText);
    lblEroare = Rand(this, RandEroare, 420, CuloareEroare);

    imgRenunta = new ButonImagine(QStringLiteral("btnx"), this, QRect(3615, 285, 735, 720), QStringLiteral("Renunta"));
    imgOK = new ButonImagine(QStringLiteral("btnok"), this, QRect(3615, 2040, 735, 720));
    // The buttons are pictures: their keys are written between them.
    lblTaste = Controale::Eticheta(this, QStringLiteral("Renunta: Esc\nOK: Enter"), QRect(3330, 1230, 1260, 420),
                                   Infatisare::Font(QStringLiteral("Arial"), 7.5, true), CuloareText, Qt::AlignHCenter);
    connect(imgOK, &ButonImagine::clicked, this, &frmParola::imgOK_Click);
    connect(imgRenunta, &ButonImagine::clicked, this, &frmParola::imgRenunta_Click);
    Latimea(LatimePx);
    AsazaPentruMod();
}

QLineEdit* frmParola::CampParola(const QRect& twips, const QString& nume) {
    auto* camp = new QLineEdit(this);
    camp->setGeometry(Infatisare::DinTwips(twips.x(), twips.y(), twips.width(), twips.height()));
    camp->setFont(Infatisare::Font(QStringLiteral("Arial"), 11.25, true));
    // Masked; a masked field gives nothing to copy or drag, and it has no menu to try.
    camp->setEchoMode(QLineEdit::Password);
    camp->setContextMenuPolicy(Qt::NoContextMenu);
    camp->setDragEnabled(false);
    Controale::CuloareText(camp, CuloareText);
    QPalette paleta = camp->palette();
    paleta.setColor(QPalette::Base, QColor(255, 255, 192));
    camp->setPalette(paleta);
    Accesibilitate::Numeste(camp, nume);
    connect(camp, &QLineEdit::returnPressed, this, &frmParola::imgOK_Click);
    return camp;
}

// Opening shows one field, and the error line takes the place of the second; changing shows
// three, the line under them giving its place to the third. The line under the fields says
// what is lost: the register's contents without the new password, the register for this run
// when opening is given up.
void frmParola::AsazaPentruMod() {
    const bool creare = mod_ == Mod::Creare, schimbare = mod_ == Mod::Schimbare;
    lblParola->setText(creare || schimbare ? QStringLiteral("Parola noua:") : QStringLiteral("Parola:"));
    Accesibilitate::LeagaEticheta(lblParola, txtParola);
    lblVeche->setVisible(schimbare);
    txtVeche->setVisible(schimbare);
    lblRepeta->setVisible(creare || schimbare);
    txtRepeta->setVisible(creare || schimbare);
    MutaRandul(lblParola, txtParola, schimbare ? RandRepeta : RandParola);
    MutaRandul(lblRepeta, txtRepeta, schimbare ? RandAvertisment : RandRepeta);
    lblAvertisment->setVisible(!schimbare);
    lblAvertisment->setText(creare ? QStringLiteral("Retineti parola: fara ea (si fara fisierul de recuperare de la "
                                                    "birou) evaluarile din registru nu mai pot fi citite de nimeni.")
                                   : QStringLiteral("Daca renuntati, programul lucreaza fara registru pana la "
                                                    "urmatoarea pornire."));
    imgRenunta->setToolTip(schimbare ? QStringLiteral("Renunta: parola ramane cea de acum")
                                     : QStringLiteral("Renunta: registrul ramane oprit pana la urmatoarea pornire"));
    SeteazaTaste({{QStringLiteral("Enter"), QStringLiteral("confirma parola")},
                  {QStringLiteral("Escape"), schimbare ? QStringLiteral("renunta (parola ramane cea de acum)")
                                                       : QStringLiteral("renunta (registrul ramane oprit)")}});
    lblEroare->move(lblEroare->x(), Infatisare::Px(mod_ == Mod::Deschidere ? RandRepeta : RandEroare));
}

void frmParola::MutaRandul(QLabel* eticheta, QLineEdit* camp, int sus) {
    eticheta->move(eticheta->x(), Infatisare::Px(sus));
    camp->move(camp->x(), Infatisare::Px(sus));
}

void frmParola::CereSchimbarea(const QString& motiv, RaspunsSchimbare raspuns) {
    Cere(Mod::Schimbare, motiv, {});
    raspunsSchimbare_ = std::move(raspuns);
}

void frmParola::Cere(Mod mod, const QString& motiv, Raspuns raspuns) {
    ++cereri_;
    mod_ = mod;
    raspuns_ = std::move(raspuns);
    raspunsSchimbare_ = {};
    Goleste();
    lblMotiv->setText(motiv);
    lblMotiv->setVisible(!motiv.isEmpty());
    Accesibilitate::Numeste(this, windowTitle(), motiv);
    AsazaPentruMod();
    QLineEdit* primul = mod == Mod::Schimbare ? txtVeche : txtParola;
    ArataEroarea(QString(), primul);
    CentreazaPeEcran();
    show();
    raise();
    activateWindow();
    primul->setFocus();
}

void frmParola::ParolaGresita() {
    Refuzata(mod_ == Mod::Schimbare ? QStringLiteral("Parola de acum nu este cea a registrului. Incercati din nou.")
                                    : QStringLiteral("Parola nu este cea a registrului. Incercati din nou."));
}

void frmParola::Refuzata(const QString& motiv) {
    gresita_ = true;
    ArataEroarea(motiv, mod_ == Mod::Schimbare ? txtVeche : txtParola);
}

QString frmParola::Refuz(QLineEdit*& camp) const {
    camp = txtParola;
    const QString parola = txtParola->text();
    if (mod_ == Mod::Deschidere) return parola.isEmpty() ? QStringLiteral("Scrieti parola registrului.") : QString();
    if (mod_ == Mod::Schimbare && txtVeche->text().isEmpty()) {
        camp = txtVeche;
        return QStringLiteral("Scrieti parola de acum a registrului.");
    }
    if (const QString refuz = RefuzParolaNoua(camp); !refuz.isEmpty()) return refuz;
    if (mod_ == Mod::Schimbare && parola == txtVeche->text())
        return QStringLiteral("Parola noua este la fel cu cea de acum. Alegeti alta.");
    return QString();
}

// A new password: long enough, typed the same twice.
QString frmParola::RefuzParolaNoua(QLineEdit*& camp) const {
    const QString parola = txtParola->text();
    if (Caractere(parola) < LungimeMinima)
        return QStringLiteral("Parola trebuie sa aiba cel putin %1 caractere.").arg(LungimeMinima);
    if (txtRepeta->text().isEmpty()) {
        camp = txtRepeta;
        return QStringLiteral("Scrieti parola inca o data, in al doilea camp.");
    }
    if (txtRepeta->text() != parola) return QStringLiteral("Cele doua parole nu sunt la fel. Scrieti-le din nou.");
    return QString();
}

// The error is read with the field that takes the keyboard again; a refused password is
// typed again from the start (the field given and any after it are emptied).
void frmParola::ArataEroarea(const QString& text, QLineEdit* camp) {
    lblEroare->setText(text);
    bool dupa = false;
    for (QLineEdit* c : {txtVeche, txtParola, txtRepeta}) {
        dupa = dupa || c == camp;
        if (dupa) c->clear();
        Accesibilitate::Numeste(c, c->accessibleName(), c == camp ? text : QStringLiteral(""));
    }
    camp->setFocus();
}

void frmParola::Goleste() {
    txtVeche->clear();
    txtParola->clear();
    txtRepeta->clear();
}

void frmParola::imgOK_Click() {
    QLineEdit* camp = nullptr;
    if (const QString refuz = Refuz(camp); !refuz.isEmpty()) return ArataEroarea(refuz, camp);
    Termina(txtParola->text());
}

void frmParola::imgRenunta_Click() { Termina(std::nullopt); }

void frmParola::Termina(std::optional<QString> parola) {
    const bool renuntat = !parola;
    const int cerere = cereri_;
    const QString veche = txtVeche->text();
    Goleste();
    gresita_ = false;
    Preda(std::move(parola), veche);
    const bool cerutDinNou = cereri_ != cerere;
    if (cerutDinNou || (gresita_ && !renuntat)) return;
    Ferestre::Inchide(sesiune_, IdFereastra);
}

// Hands the answer to the continuation of the mode; a copy, since the continuation may ask
// again and so replace it.
void frmParola::Preda(std::optional<QString> parola, const QString& veche) {
    if (mod_ != Mod::Schimbare) {
        const Raspuns raspuns = raspuns_;
        if (raspuns) raspuns(std::move(parola));
        return;
    }
    const RaspunsSchimbare raspuns = raspunsSchimbare_;
    if (!raspuns) return;
    if (!parola) return raspuns(std::nullopt);
    raspuns(Schimbare{veche, *parola});
}

void frmParola::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) {
        FereastraSkin::keyPressEvent(e);
        return;
    }
    e->accept();
    imgRenunta_Click();
}

// ---- The signing key's passphrase ----

void frmParola::CereCheia(Mod mod, const QString& motiv, Raspuns raspuns) {
    Cere(mod, motiv, std::move(raspuns));
    AsazaPentruCheie();
}

// The register's texts become the key's: what is lost without the passphrase is the key, not
// the register, and giving up signs nothing.
void frmParola::AsazaPentruCheie() {
    setWindowTitle(QStringLiteral("Parola cheii de semnare"));
    lblCaption->setText(windowTitle());
    Accesibilitate::Numeste(this, windowTitle(), lblMotiv->text());
    const bool creare = mod_ == Mod::Creare;
    lblParola->setText(creare ? QStringLiteral("Parola noua:") : QStringLiteral("Parola cheii:"));
    Accesibilitate::LeagaEticheta(lblParola, txtParola);
    lblAvertisment->setText(creare ? QStringLiteral("Retineti parola: fara ea cheia nu mai semneaza; o cheie noua "
                                                    "trebuie inregistrata din nou la administrator.")
                                   : QStringLiteral("Daca renuntati, evaluarea ramane nesemnata."));
    imgRenunta->setToolTip(QStringLiteral("Renunta: nimic nu se semneaza"));
    SeteazaTaste({{QStringLiteral("Enter"), QStringLiteral("confirma parola")},
                  {QStringLiteral("Escape"), QStringLiteral("renunta (nimic nu se semneaza)")}});
}

void frmParola::Ocupat(const QString& text) {
    gresita_ = true;  // the window stays open after the continuation returns
    lblEroare->setText(text);
    setEnabled(false);
}

void frmParola::Liber() { setEnabled(true); }

void frmParola::ParolaGresita(const QString& mesaj) {
    gresita_ = true;
    ArataEroarea(mesaj, txtParola);
}
