// The table of the register window: assessments newest first (or sorted by a column),
// filtered by name, fetched a page at a time as the user scrolls, so a register of any
// size shows its first rows at once. A page may come back later (read on another thread):
// one page is asked for at a time, and a page of a filter or order given up meanwhile is
// dropped.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include "windows/MarcajeSemnatura.h"

// One row as the table shows it. trimisa: "da" or "nu" for a complete assessment, whether it
// was sent to the team register ("" in progress). procente holds each section's percentage
// text with one decimal by the position of its letter in the model's letters ("" where the
// assessment has none), procenteExacte the same with two decimals (the cell's tooltip).
struct RandEvaluare {
    QString id;
    QString nume, prenume, varsta, data, evaluator, progres, trimisa;
    QStringList procente;
    QStringList procenteExacte;
    // The team's view: the state of the assessment's last request for correction ("" when it
    // has none) and its whole text (the cell's tooltip).
    QString corectura, corecturaDetaliu;
    int versiune = 0;  // the current version's number
};

// The order of a page: a column of the table (-1: newest first) and its direction.
struct OrdineEvaluari {
    int coloana = -1;
    bool crescator = true;
};

// Hands gata up to limita rows from offset on, for the filter and order given, at once or later.
using PaginaGata = std::function<void(std::vector<RandEvaluare>)>;
using SursaPagini = std::function<void(const QString& filtru, const OrdineEvaluari& ordine, int offset, int limita,
                                       PaginaGata gata)>;

class ModelEvaluari : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MarimePagina = 200;
    // The fixed columns before the sections' letters (the window hides Trimisa without a
    // team register). Progres, the state, shows the mark of a signed current version instead of
    // "completa", and "RUPTA" whatever the state when its journal rows do not hold (see
    // MarcajeSemnatura); the signatures' detail is its tooltip and part of its accessible name.
    enum Coloana { Nume, Prenume, Varsta, Data, Evaluator, Progres, Trimisa, PrimaSectiune };

    // titluri: each section's title by the position of its letter (a column's tooltip and the
    // name a screen reader gives its header).
    ModelEvaluari(SursaPagini sursa, QStringList litere, QStringList titluri = {}, QObject* parinte = nullptr);

    // Starts again from the first page with this filter.
    void Filtreaza(const QString& filtru);
    // Reads the rows again (after a deletion or a change).
    void Reincarca();
    const RandEvaluare* Rand(int rand) const;
    // A page was asked for and has not come back yet.
    bool SeIncarca() const { return incarca_; }
    // Whether the "Trimisa" column is shown: hidden, it gives neither its heading nor its
    // cells, so that a screen reader, which walks the hidden columns too, has nothing to read.
    void ArataTrimisa(bool arata);
    // The team's view: the same column shows each assessment's request for correction instead
    // ("Corectura").
    void ArataCorectura(bool arata);
    // The signature marks by assessment id, kept until the next call (a check of the journal
    // per reading of the register, not per page or per paint).
    void SeteazaMarcajele(std::map<QString, MarcajSemnatura> marcaje);
    const MarcajSemnatura* Marcaj(int rand) const;

    int rowCount(const QModelIndex& parinte = {}) const override;
    int columnCount(const QModelIndex& parinte = {}) const override;
    QVariant data(const QModelIndex& index, int rol) const override;
    QVariant headerData(int sectiune, Qt::Orientation orientare, int rol) const override;
    QString TextStare(const RandEvaluare& r) const;
    QVariant DateSemnatura(const RandEvaluare& r, int rol) const;
    bool canFetchMore(const QModelIndex& parinte) const override;
    void fetchMore(const QModelIndex& parinte) override;
    void sort(int coloana, Qt::SortOrder ordine) override;

private:
    QString Celula(const RandEvaluare& r, int coloana) const;
    void Adauga(unsigned generatie, std::vector<RandEvaluare> pagina);

    SursaPagini sursa_;
    bool trimisa_ = true;
    bool corectura_ = false;
    QStringList litere_;
    QStringList titluri_;
    QString filtru_;
    OrdineEvaluari ordine_;
    std::vector<RandEvaluare> randuri_;
    std::map<QString, MarcajSemnatura> marcaje_;
    bool maiSunt_ = true;
    bool incarca_ = false;
    unsigned generatie_ = 0;  // grows with each new filter or order: older pages are dropped
};
