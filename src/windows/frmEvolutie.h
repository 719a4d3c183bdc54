// The change over time of one person: each section's percentage across that person's
// complete assessments (one line per section, by its letter) and, beside it, the profile
// of the assessment chosen in the register (one bar per section, 0 to 100 %). Each chart
// can be saved as a PNG picture.
#pragma once

#include <map>
#include <vector>

#include <QDateTime>
#include <QPen>
#include <QString>

#include "chrome/FereastraSkin.h"
#include "windows/Ferestre.h"

class ButonImagine;
class QChartView;
class QLabel;
class QTableWidget;

// One complete assessment on the chart: when it was made and each section's percentage
// by the section's letter (a section titled differently in another grid keeps its letter).
struct PunctEvolutie {
    QDateTime data;
    std::map<QString, double> procente;
};

struct DateEvolutie {
    QString persoana;                    // "Popescu Ion"
    std::map<QString, QString> titluri;  // each section's title by its letter (the chosen assessment's grid)
    std::vector<PunctEvolutie> puncte;   // oldest first
    std::map<QString, double> profil;    // the chosen assessment
    QDate ziProfil;                      // its day (invalid when it has none)
};

class Sesiune;

class frmEvolutie : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmEvolutie;

    explicit frmEvolutie(Sesiune& sesiune);

    // Draws both charts for the data; the title names the person.
    void Afiseaza(const DateEvolutie& date);

    // The pen of the k-th line of the chart (of eight): eight distinct colours of distinct
    // lightness, each with its own dash pattern, so that the lines stay apart printed in grey;
    // each stands out on the chart's white (a contrast of 3:1 at least).
    static QPen CreionSerie(int k);

    void imgSalveazaEvolutia_Click();
    void imgSalveazaProfilul_Click();
    void imgX_Click();
    // Shows the charts' data as a table in the charts' place (the button then reads "Grafice"
    // and the pictures' buttons go), or the charts again.
    void imgDate_Click();

    QLabel* lblCaption = nullptr;
    QLabel* lblTitlu = nullptr;
    QChartView* graficEvolutie = nullptr;
    QChartView* graficProfil = nullptr;
    ButonImagine* imgSalveazaEvolutia = nullptr;
    ButonImagine* imgSalveazaProfilul = nullptr;
    ButonImagine* imgX = nullptr;
    // The same data as a table, for anyone who cannot see the lines: one row per
    // assessment and one for the chosen profile, one column per section.
    ButonImagine* imgDate = nullptr;  // reads "Grafice" while the table is shown
    QTableWidget* tblDate = nullptr;

    // Where a chart is saved: the folder of the last saved sheet (else the home folder)
    // and "<prefix> <person>.png", with "/" in the name turned into "-".
    QString CaleImagine(const QString& prefix) const;

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* e) override;

private:
    Sesiune& sesiune_;
    void SalveazaGrafic(QChartView* grafic, const QString& prefix);
    void CreeazaTabelul();
    void UmpleTabelul(const DateEvolutie& date);

    QString persoana_;
};
