/*
 * Drives the windows from the session: each routine fetches or creates a window through Ferestre,
 * fills it from the session's current sheet and journal, and shows, hides or closes it. Yes/no
 * questions go through the session's IntrebariDaNu stack, and the box is shown only when Pune
 * keeps the question. Each answer's lambda closes the box and starts the next step of its flow.
 * Starting a sheet follows a fixed order: the journal first, then the sheet, then the windows
 * redrawn from it. The lambdas capture the session by reference, so it must outlive every pending
 * question.
 */
#include "windows/FunctiiGenerale.h"

#include <cmath>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "windows/CorecturiProgram.h"
#include "windows/Ferestre.h"
#include "windows/JurnalFisa.h"
#include "windows/Platforma.h"
#include "windows/RegistruProgram.h"
#include "windows/Sesiune.h"
#include "windows/UltimulFolder.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmRegistru.h"
#include "windows/frmSalveaza.h"
#include "windows/frmSplash.h"
#include "windows/frmTest.h"

namespace FunctiiGenerale {

namespace {

// The window is created on first use; show, raise and activateWindow bring an existing but hidden
// or covered box to the front with the keyboard.
template <class Caseta>
Caseta& AfiseazaCaseta(Sesiune& s, const QString& caption, const QString& mesaj) {
    Caseta& caseta = Ferestre::Instanta<Caseta>(s);
    caseta.SeteazaCaption(caption);
    caseta.SeteazaMesaj(mesaj);
    caseta.show();
    caseta.raise();
    caseta.activateWindow();
    return caseta;
}

// Caption and message are copied before the question is moved into the stack. When Pune returns
// false, an answer given in advance already ran the continuation, and no box appears.
void Intreaba(Sesiune& s, IntrebariDaNu::Intrebare intrebare) {
    const QString caption = intrebare.Caption;
    const QString mesaj = intrebare.Mesaj;
    if (s.Intrebarile().Pune(std::move(intrebare))) AfiseazaCaseta<frmIB>(s, caption, mesaj);
}

// "Save the current sheet first?": yes opens the save dialog, which starts the new sheet after
// the save; no starts the new sheet at once. An incomplete sheet keeps the question open.
IntrebariDaNu::Intrebare IntrebareSalvareInainte(Sesiune& s) {
    // Captures the session by reference; the answer may come long after this returns.
    return {QStringLiteral("ATENTIE"), QStringLiteral("Doriti sa salvati fisa curenta?"), [&s](bool da) {
                if (!da) {
                    IncepeFisaNoua(s);
                    return InchideIntrebarea(s, true);
                }
                // An incomplete sheet stays on screen: VerificaCompletare has shown its message,
                // and the same question is put again, so it is pending once more.
                if (!VerificaCompletare(s)) {
                    s.Intrebarile().Pune(IntrebareSalvareInainte(s));
                    return;
                }
                DeschideSalvarea(s);
                // Called after the dialog exists and is shown, so the new sheet waits for the save
                // instead of replacing the sheet being saved.
                Ferestre::Instanta<frmSalveaza>(s).IncepeFisaNouaDupaSalvare();
                // false: the save dialog just took the keyboard, so the covered window must not
                // take it back.
                InchideIntrebarea(s, false);
            }};
}

}  // namespace

void Main(Sesiune& s) {
    // The trailing "/" lets callers append a file name directly.
    s.SeteazaCaleAplicatie(QCoreApplication::applicationDirPath().toStdString() + "/");
    s.SeteazaPornireInAsteptare(true);
    Ferestre::Instanta<frmSplash>(s).show();
}

void AfiseazaSectiuni(Sesiune& s) {
    frmMain& principala = Ferestre::Instanta<frmMain>(s);
    // Every row is hidden first, so rows left from a longer sheet disappear: after an 8-section
    // sheet, loading a 5-section one leaves rows 5 to 7 hidden.
    for (int i = 0; i < NrRanduriSectiuni; ++i) {
        principala.lblSectiune[i]->hide();
        principala.imgTest[i]->hide();
        principala.imgBackSectiune[i]->hide();
        principala.lblProc[i]->hide();
        principala.shpProcent[i]->hide();
    }
    const Fisa& fisa = s.FisaCurenta();
    // The row arrays hold NrRanduriSectiuni entries, so this relies on NrSectiuni not exceeding
    // that.
    for (int i = 0; i < fisa.NrSectiuni; ++i) {
        principala.imgBackSectiune[i]->show();
        const QString titlu = QString::fromStdString(fisa.Sectiuni[i].Titlu);
        principala.lblSectiune[i]->setText(titlu);
        principala.lblSectiune[i]->setToolTip(titlu);  // a title too long for its row
        principala.lblSectiune[i]->show();
        principala.imgTest[i]->show();
        principala.NumesteRand(static_cast<std::int16_t>(i));
    }
    // Run last, so the requests are drawn over the rows just filled.
    ArataCorectura(s);
}

void ArataCorectura(Sesiune& s) {
    frmMain& principala = Ferestre::Instanta<frmMain>(s);
    const std::string& id = s.Jurnalul().Blocarea().Id();
    // Without a locked id the register is not queried and no row is marked.
    const std::vector<CerereCorectura> cereri =
        id.empty() ? std::vector<CerereCorectura>{} : CorecturiProgram::Deschise(s.Registrul(), id);
    const QStringList litere = CorecturiProgram::LitereVizate(cereri);
    const Fisa& fisa = s.FisaCurenta();
    std::vector<int> randuri;
    for (int i = 0; i < fisa.NrSectiuni; ++i)
        if (litere.contains(QString::fromStdString(fisa.Sectiuni[i].Titlu).left(1))) randuri.push_back(i);
    principala.ArataCorectura(CorecturiProgram::TextComentarii(cereri), randuri);
}

void AscundeVariante(Sesiune& s) {
    frmTest& test = Ferestre::Instanta<frmTest>(s);
    for (int i = 0; i < NrMaximVariante; ++i) {
        test.optVariante[i]->hide();
        test.lblPunctaj[i]->hide();
        test.imgBackVarianta[i]->hide();
    }
    // The results panel is hidden too, so a question page never shows the totals of an earlier
    // page.
    for (QWidget* l :
         std::initializer_list<QWidget*>{test.imgBackRez, test.lblPunctajMaxim, test.lblPunctajFinal, test.lblProcent,
                                         test.lblLabelPunctajFinal, test.lblLabelPunctajMaxim, test.lblLabelProcent})
        l->hide();
    test.lblProgres->hide();
    test.grupVariante->hide();
    test.imgFinalizeaza->hide();
}

void AfiseazaIntrebare(Sesiune& s, const TipulIntrebare& q) {
    frmTest& test = Ferestre::Instanta<frmTest>(s);
    // Clearing first matters: a question with 3 variants after one with 5 would otherwise leave
    // rows 3 and 4 showing.
    AscundeVariante(s);
    const TipulSectiune& sectiune = s.FisaCurenta().Sectiuni[test.SectiuneCurenta];
    test.setWindowTitle(QString::fromStdString(sectiune.Titlu));
    test.lblIntrebare->setText(QString::fromStdString(q.Text));
    for (int i = 0; i < q.NrVariante; ++i) {
        const TipulVarianta& varianta = q.Variante[i];
        test.optVariante[i]->setText(QString::fromStdString(varianta.Text));
        test.optVariante[i]->show();
        test.SeteazaPunctaj(i,
                            QString::fromStdString(ScorSectiune::TextPunctaj(varianta.Punctaj)) + QStringLiteral(" p"));
        test.lblPunctaj[i]->show();
        test.imgBackVarianta[i]->show();
    }
    // The checked button comes from the choice stored in the session's sheet at the window's
    // current section and question, used directly as an index into optVariante.
    QRadioButton* aleasa = test.optVariante[sectiune.Intrebari[test.IntrebareCurenta].VariantaAleasa];
    aleasa->setChecked(true);
    Accesibilitate::Numeste(test.grupVariante, QString::fromStdString(q.Text));
    test.grupVariante->show();
    // The keyboard starts on the chosen variant: the arrow keys choose another, Enter goes on.
    aleasa->setFocus();
    // With no questions the progress line stays hidden by AscundeVariante. Otherwise
    // IntrebareCurenta 0 of 12 reads "Intrebarea 1 din 12".
    if (sectiune.NrIntrebari > 0) {
        test.lblProgres->setText(
            QStringLiteral("Intrebarea %1 din %2").arg(test.IntrebareCurenta + 1).arg(sectiune.NrIntrebari));
        test.lblProgres->show();
    }
}

void AfiseazaMesaj(Sesiune& s, const QString& caption, const QString& mesaj) {
    AfiseazaCaseta<frmMB>(s, caption, mesaj);
}

void IntreabaDaNu(Sesiune& s, const QString& caption, const QString& mesaj, IntrebariDaNu::Raspuns raspuns) {
    // Intrerupe false: replaces the question on top rather than stacking over it.
    Intreaba(s, {caption, mesaj, std::move(raspuns), false});
}

void IntreabaIntrerupand(Sesiune& s, const QString& caption, const QString& mesaj, IntrebariDaNu::Raspuns raspuns) {
    // Intrerupe true: stacks over a plain question, so that question is pending again after this
    // one is answered.
    Intreaba(s, {caption, mesaj, std::move(raspuns), true});
}

void IntreabaInContinuare(Sesiune& s, IntrebariDaNu::Intrebare intrebare) {
    frmIB* caseta = Ferestre::DacaExista<frmIB>(s);
    const QString mesaj = intrebare.Mesaj;
    // Nothing is updated when the advance answer consumed the question, or when no box exists; in
    // the latter case the question is still pending.
    if (!s.Intrebarile().Pune(std::move(intrebare)) || !caseta) return;
    caseta->SeteazaMesaj(mesaj);
    caseta->DezactiveazaCelelalte();
}

void InchideIntrebarea(Sesiune& s, bool redaActivarea) {
    // Looked up before Inchide; RedaActivarea is called only when the box existed and
    // redaActivarea is set.
    frmIB* caseta = Ferestre::DacaExista<frmIB>(s);
    Ferestre::Inchide(s, Ferestre::Id::frmIB);
    if (caseta && redaActivarea) caseta->RedaActivarea();
}

bool VerificaCompletare(Sesiune& s) {
    if (s.FisaCurenta().ToateCompletate()) return true;
    AfiseazaMesaj(s, QStringLiteral("Salvare"), QStringLiteral("Componentele nu sunt toate completate"));
    return false;
}

void InchideProgram(Sesiune& s) {
    using Ferestre::Id;
    // Inchide is called once for each of these 13 window ids, in this order, the questionnaire and
    // main windows first.
    for (Id id : {Id::frmTest, Id::frmMain, Id::frmSalveaza, Id::frmNF, Id::frmDate, Id::frmMB, Id::frmIB,
                  Id::frmSplash, Id::frmPrint, Id::frmEvolutie, Id::frmSituatie, Id::frmRegistru, Id::frmMotiv})
        Ferestre::Inchide(s, id);
}

void CereInchiderea(Sesiune& s, bool dateTastate) {
    // A sheet with no unsaved changes and no typed person data closes at once, without a question.
    if (!dateTastate && !s.FisaCurenta().AreModificariNesalvate()) {
        InchideProgram(s);
        return;
    }
    // Asked as an interruption, so a question already pending stays under it and is pending again
    // after a "no".
    IntreabaIntrerupand(s, QStringLiteral("ATENTIE"), QStringLiteral("Fisa nu a fost salvata. Inchideti programul?"),
                        [&s](bool da) {
                            // On yes the keyboard is not handed back, since every window is about
                            // to close.
                            InchideIntrebarea(s, !da);
                            if (da) InchideProgram(s);
                        });
}

QString TitluFisa(const Fisa& fisa) {
    const TipulDatePersoana& persoana = fisa.DatePersoana;
    QString titlu = QStringLiteral("FISA ") + QString::fromStdString(persoana.Nume) + QLatin1Char(' ') +
                    QString::fromStdString(persoana.Prenume);
    // Example: "FISA Pop/Ionescu Ana" becomes "FISA Pop-Ionescu Ana".
    titlu.replace(QLatin1Char('/'), QLatin1Char('-'));
    titlu.replace(QChar(u'\0'), QLatin1Char('-'));
    return titlu;
}

void IncepeFisaNoua(Sesiune& s) {
    // The journal goes first: it drops the previous assessment's lock and reloads the run's grid
    // when an opened assessment brought another, so the reset below works on the right grid.
    s.Jurnalul().FisaNoua();
    s.FisaCurenta().ReseteazaFisa();
    Ferestre::Inchide(s, Ferestre::Id::frmTest);
    // Rows are redrawn from the sheet just reset, so no earlier section title or result remains.
    AfiseazaSectiuni(s);
    ArataDatePersoana(s);
    // AfiseazaSectiuni has already created the main window, so this always hides it behind the
    // person data window.
    if (frmMain* principala = Ferestre::DacaExista<frmMain>(s)) principala->hide();
}

void IntreabaFisaNoua(Sesiune& s) {
    IntreabaDaNu(s, QStringLiteral("ATENTIE"), QStringLiteral("Sigur doriti sa incepeti o noua fisa?"), [&s](bool da) {
        // Yes keeps the same box open and only swaps in the save question; no closes it and gives
        // the keyboard back.
        if (da)
            IntreabaInContinuare(s, IntrebareSalvareInainte(s));
        else
            InchideIntrebarea(s, true);
    });
}

void IntreabaSalvareaInainte(Sesiune& s) { Intreaba(s, IntrebareSalvareInainte(s)); }

// The current sheet and the journal's lock are left as they are; only the windows change, with the
// person data filled from persoana.
void IncepeFisaNouaPentru(Sesiune& s, const TipulDatePersoana& persoana) {
    Ferestre::Inchide(s, Ferestre::Id::frmTest);
    AfiseazaSectiuni(s);
    frmDate& date = Ferestre::Instanta<frmDate>(s);
    date.Completeaza(persoana);
    date.show();
    date.activateWindow();
    if (frmMain* principala = Ferestre::DacaExista<frmMain>(s)) principala->hide();
}

void ArataDatePersoana(Sesiune& s) {
    frmDate& date = Ferestre::Instanta<frmDate>(s);
    // Without the register the window opens with whatever its fields already hold.
    if (s.Registrul().Activ()) date.Completeaza(s.Jurnalul().ValoriPropuse());
    date.show();
    date.activateWindow();
}

void AfiseazaFisaCurenta(Sesiune& s) {
    Ferestre::Inchide(s, Ferestre::Id::frmTest);
    Ferestre::Inchide(s, Ferestre::Id::frmDate);
    AfiseazaSectiuni(s);
    Fisa& fisa = s.FisaCurenta();
    frmMain& principala = Ferestre::Instanta<frmMain>(s);
    // Inside the loop s is the section index and hides the session parameter.
    for (std::int16_t s = 0; s < fisa.NrSectiuni; ++s) {
        const TipulSectiune& sectiune = fisa.Sectiuni[s];
        // Only completed sections get a result text; the others keep the empty rows
        // AfiseazaSectiuni left.
        if (fisa.EsteCompletata(s)) principala.SeteazaProcent(s, TextProcentAfisat(sectiune.Procent), sectiune.Procent);
        fisa.MarcheazaCompletata(s, fisa.EsteCompletata(s));  // the rows follow the loaded sheet
    }
    principala.show();
    principala.raise();
    principala.activateWindow();
}

void IncepePrimaFisa(Sesiune& s) {
    // Without an unfinished sheet (or without the register) start-up goes straight to the person
    // data window.
    const std::optional<JurnalFisa::FisaNeterminata> neterminata = s.Jurnalul().CautaFisaNeterminata();
    if (!neterminata) return ArataDatePersoana(s);
    IntreabaDaNu(s, QStringLiteral("ATENTIE"),
                 QStringLiteral("Exista o fisa neterminata pentru ") + neterminata->Persoana +
                     QStringLiteral(", inceputa la ") + neterminata->Inceputa + QStringLiteral(". Continuati completarea?"),
                 [&s, id = neterminata->Id](bool da) {
                     // On yes the keyboard is not handed back: either the main window or the
                     // person data window comes up next. On no, the person data window takes it.
                     InchideIntrebarea(s, !da);
                     // The unfinished sheet stays in the register as it is; a new sheet starts as usual.
                     if (da && DeschideEvaluarea(s, id))
                         AfiseazaFisaCurenta(s);
                     else
                         ArataDatePersoana(s);
                 });
}

namespace {

void SpuneDeschisaInAltaCopie(Sesiune& s) {
    s.Mesajele().Spune(
        "Evaluarea este deschisa in alta copie a programului: nu poate fi deschisa sau stearsa aici cat timp este"
        " deschisa acolo.");
}

}  // namespace

bool DeschideEvaluarea(Sesiune& s, const std::string& id) {
    const JurnalFisa::Rezultat rezultat = s.Jurnalul().Deschide(id);
    // Only the other-copy case is explained here; a read failure has already been reported by the
    // journal.
    if (rezultat == JurnalFisa::Rezultat::InAltaCopie) SpuneDeschisaInAltaCopie(s);
    return rezultat == JurnalFisa::Rezultat::Reusit;
}

void StergeEvaluarea(Sesiune& s, const std::string& id, const QString& intrebare) {
    IntreabaDaNu(s, QStringLiteral("ATENTIE"), intrebare, [&s, id](bool da) {
        // A "no" closes the box, gives the keyboard back and deletes nothing.
        InchideIntrebarea(s, !da);
        if (!da) return;
        if (s.Jurnalul().Sterge(id) == JurnalFisa::Rezultat::InAltaCopie) SpuneDeschisaInAltaCopie(s);
        // The register window, when open, is reloaded whatever the deletion's result.
        if (frmRegistru* registru = Ferestre::DacaExista<frmRegistru>(s)) registru->Reincarca();
    });
}

void DeschideRegistrul(Sesiune& s) {
    // When the register is not in use, only the message is shown and the register window is never
    // created.
    if (!s.Registrul().Activ()) {
        AfiseazaMesaj(s, QStringLiteral("Evaluari"),
                      QStringLiteral("Registrul evaluarilor nu este folosit (vezi setarile programului)."));
        return;
    }
    frmRegistru& registru = Ferestre::Instanta<frmRegistru>(s);
    registru.show();
    registru.raise();
    registru.activateWindow();
}

QString CaleInFolderulFiselor(const QString& nume) {
    const std::optional<QString> folder = UltimulFolder::Citeste();
    // A kept folder that no longer exists as a directory falls back to the home folder.
    const bool exista = folder && QFileInfo(*folder).isDir();
    return Platforma::CaleCompleta(exista ? *folder : Platforma::FolderAcasa(), nume);
}

void DeschideSalvarea(Sesiune& s) {
    frmSalveaza& salveaza = Ferestre::Instanta<frmSalveaza>(s);
    // Centred only when hidden, so a dialog already open stays where the user left it.
    if (!salveaza.isVisible()) salveaza.CentreazaPeste(Ferestre::DacaExista<frmMain>(s));
    salveaza.show();
    salveaza.raise();
    salveaza.activateWindow();
}

// QLocale() is the default locale, so the separator follows the user's settings.
std::string SeparatorZecimal() { return QLocale().decimalPoint().toStdString(); }

QString TextProcentAfisat(float procent) {
    return QString::fromStdString(ScorSectiune::TextProcent(procent, SeparatorZecimal())) + QLatin1Char('%');
}

QString TextProcentScurt(float procent) {
    // Rotunjeste2's result is rounded again to tenths: 66.67 gives 666.7, rounded to 667, then
    // 66.7.
    const double zecimi = std::round(static_cast<double>(ScorSectiune::Rotunjeste2(procent)) * 10.0) / 10.0;
    QString text = QString::number(zecimi, 'f', 1);
    // QString::number always writes '.', so the locale's separator replaces it: "66.7" becomes
    // "66,7" when the separator is a comma.
    text.replace(QLatin1Char('.'), QString::fromStdString(SeparatorZecimal()));
    return text + QLatin1Char('%');
}

}  // namespace FunctiiGenerale
