/*
 * Serves the register table a page at a time through sursa_, tracking which pages belong to the
 * current filter and order with a generation counter. Reincarca and sort start over: they empty
 * the rows, raise the generation and ask for the first page. fetchMore keeps at most one request
 * in flight, and Adauga appends a page only if its generation is still current. The signature
 * marks in marcaje_ replace the state text and tooltip of the Progres column, and trimisa_ and
 * corectura_ decide whether the Trimisa column speaks and what it shows.
 */
#include "windows/ModelEvaluari.h"

#include <utility>

ModelEvaluari::ModelEvaluari(SursaPagini sursa, QStringList litere, QStringList titluri, QObject* parinte)
    : QAbstractTableModel(parinte), sursa_(std::move(sursa)), litere_(std::move(litere)), titluri_(std::move(titluri)) {}

void ModelEvaluari::Filtreaza(const QString& filtru) {
    filtru_ = filtru;
    Reincarca();
}

void ModelEvaluari::Reincarca() {
    // The reset clears incarca_, so a page still in flight for the old filter cannot block the new
    // first page; when that old page arrives, Adauga drops it because the generation no longer
    // matches.
    beginResetModel();
    randuri_.clear();
    maiSunt_ = true;
    incarca_ = false;
    ++generatie_;
    endResetModel();
    // The first page at once: the view asks for more only when it is shown and scrolled.
    if (canFetchMore({})) fetchMore({});
}

const RandEvaluare* ModelEvaluari::Rand(int rand) const {
    if (rand < 0 || rand >= static_cast<int>(randuri_.size())) return nullptr;
    return &randuri_[static_cast<std::size_t>(rand)];
}

int ModelEvaluari::rowCount(const QModelIndex& parinte) const {
    return parinte.isValid() ? 0 : static_cast<int>(randuri_.size());
}

int ModelEvaluari::columnCount(const QModelIndex& parinte) const {
    // With five section letters the table has 7 + 5 = 12 columns.
    return parinte.isValid() ? 0 : PrimaSectiune + static_cast<int>(litere_.size());
}

QString ModelEvaluari::Celula(const RandEvaluare& r, int coloana) const {
    switch (coloana) {
        case Nume: return r.nume;
        case Prenume: return r.prenume;
        case Varsta: return r.varsta;
        case Data: return r.data;
        case Evaluator: return r.evaluator;
        case Progres: return TextStare(r);
        case Trimisa: return corectura_ ? r.corectura : r.trimisa;
        default: {
            const int k = coloana - PrimaSectiune;
            // Column 9 gives k = 2, the third letter; a row with fewer percentages than letters
            // gives an empty cell.
            return k < r.procente.size() ? r.procente[k] : QString();
        }
    }
}

void ModelEvaluari::ArataTrimisa(bool arata) {
    if (trimisa_ == arata) return;
    trimisa_ = arata;
    // The heading and every cell of the column change together, so both signals are sent.
    emit headerDataChanged(Qt::Horizontal, Trimisa, Trimisa);
    if (rowCount() > 0) emit dataChanged(index(0, Trimisa), index(rowCount() - 1, Trimisa));
}

void ModelEvaluari::ArataCorectura(bool arata) {
    if (corectura_ == arata) return;
    corectura_ = arata;
    emit headerDataChanged(Qt::Horizontal, Trimisa, Trimisa);
    if (rowCount() > 0) emit dataChanged(index(0, Trimisa), index(rowCount() - 1, Trimisa));
}

QVariant ModelEvaluari::data(const QModelIndex& index, int rol) const {
    const RandEvaluare* r = Rand(index.row());
    if (!r || index.column() < 0 || index.column() >= columnCount()) return {};
    // A hidden column answers no role at all, not even alignment.
    if (index.column() == Trimisa && !trimisa_ && !corectura_) return {};
    if (rol == Qt::ToolTipRole && index.column() == Trimisa && corectura_) return r->corecturaDetaliu;
    // A marked row sends display, tooltip and accessible text through DateSemnatura; alignment
    // still falls to the rules below.
    if (index.column() == Progres && rol != Qt::TextAlignmentRole && Marcaj(index.row())) return DateSemnatura(*r, rol);
    const int k = index.column() - PrimaSectiune;
    // This check comes before the display branch, so a section cell's tooltip is the two-decimal
    // text while its display is the one-decimal text. Fixed columns have negative k and skip it.
    if (rol == Qt::ToolTipRole && k >= 0) return k < r->procenteExacte.size() ? r->procenteExacte[k] : QString();
    if (rol == Qt::DisplayRole || rol == Qt::ToolTipRole) return Celula(*r, index.column());
    if (rol == Qt::TextAlignmentRole && index.column() >= PrimaSectiune)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (rol == Qt::TextAlignmentRole && index.column() == Trimisa) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

QVariant ModelEvaluari::headerData(int sectiune, Qt::Orientation orientare, int rol) const {
    // A hidden Trimisa column gives no heading in any role, matching its empty cells.
    if (orientare != Qt::Horizontal || (sectiune == Trimisa && !trimisa_ && !corectura_)) return {};
    if (sectiune == Trimisa && corectura_ &&
        (rol == Qt::DisplayRole || rol == Qt::ToolTipRole || rol == Qt::AccessibleTextRole))
        return QStringLiteral("Corectura");
    static const char* const fixe[] = {"Nume", "Prenume", "Varsta", "Data", "Evaluator", "Stare", "Trimisa"};
    const int k = sectiune - PrimaSectiune;
    const bool titlu = rol == Qt::ToolTipRole || rol == Qt::AccessibleTextRole;
    // A section with an empty title falls through to its letter for the tooltip and accessible
    // name.
    if (titlu && k >= 0 && k < titluri_.size() && !titluri_[k].isEmpty()) return titluri_[k];
    if (rol != Qt::DisplayRole && !titlu) return {};
    // fixe follows the enum's order, one name per fixed column before PrimaSectiune.
    if (sectiune >= 0 && sectiune < PrimaSectiune) return QString::fromLatin1(fixe[sectiune]);
    return k >= 0 && k < litere_.size() ? litere_[k] : QVariant();
}

bool ModelEvaluari::canFetchMore(const QModelIndex& parinte) const {
    return !parinte.isValid() && maiSunt_ && !incarca_;
}

void ModelEvaluari::fetchMore(const QModelIndex& parinte) {
    // canFetchMore is checked again, so repeated calls while a page is in flight ask for nothing.
    if (!canFetchMore(parinte)) return;
    incarca_ = true;
    // The generation is captured now and compared when the page comes back, possibly from another
    // thread.
    const unsigned generatie = generatie_;
    sursa_(filtru_, ordine_, static_cast<int>(randuri_.size()), MarimePagina,
           [this, generatie](std::vector<RandEvaluare> pagina) { Adauga(generatie, std::move(pagina)); });
}

void ModelEvaluari::Adauga(unsigned generatie, std::vector<RandEvaluare> pagina) {
    if (generatie != generatie_) return;
    incarca_ = false;
    // Only a full page means more may follow: 200 rows asks again, 137 stops. If the total is an
    // exact multiple of 200, one extra request returns empty and ends the fetching.
    maiSunt_ = static_cast<int>(pagina.size()) == MarimePagina;
    // An empty page inserts nothing, which avoids beginInsertRows with a last row before the
    // first.
    if (pagina.empty()) return;
    const int inceput = static_cast<int>(randuri_.size());
    beginInsertRows({}, inceput, inceput + static_cast<int>(pagina.size()) - 1);
    for (RandEvaluare& r : pagina) randuri_.push_back(std::move(r));
    endInsertRows();
}

void ModelEvaluari::sort(int coloana, Qt::SortOrder ordine) {
    ordine_ = {coloana, ordine == Qt::AscendingOrder};
    Reincarca();
}

void ModelEvaluari::SeteazaMarcajele(std::map<QString, MarcajSemnatura> marcaje) {
    marcaje_ = std::move(marcaje);
    // Only the state column depends on the marks, so only it is repainted.
    if (rowCount() > 0) emit dataChanged(index(0, Progres), index(rowCount() - 1, Progres));
}

const MarcajSemnatura* ModelEvaluari::Marcaj(int rand) const {
    const RandEvaluare* r = Rand(rand);
    if (!r) return nullptr;
    const auto gasit = marcaje_.find(r->id);
    return gasit == marcaje_.end() ? nullptr : &gasit->second;
}

// A broken journal is said whatever the state; a signed version's mark stands for "completa"
// while that version is the current one (a correction in progress or saved but not signed shows
// its own state).
QString ModelEvaluari::TextStare(const RandEvaluare& r) const {
    const auto gasit = marcaje_.find(r.id);
    if (gasit == marcaje_.end()) return r.progres;
    const MarcajSemnatura& m = gasit->second;
    // A broken journal shows regardless of version.
    if (m.Text == MarcajeSemnatura::Rupta) return m.Text;
    // Signed version 3 with current version 4 shows the row's own progress, not the mark.
    return m.VersiuneSemnata == r.versiune ? m.Text : r.progres;
}

// Who signed, when and why in the tooltip, and all of it in the name a screen reader gives the
// cell.
QVariant ModelEvaluari::DateSemnatura(const RandEvaluare& r, int rol) const {
    // data calls this only after Marcaj found an entry for the row, so at() finds the id.
    const MarcajSemnatura& m = marcaje_.at(r.id);
    QString detaliu = m.Detaliu;
    if (m.Text != MarcajeSemnatura::Rupta && m.VersiuneSemnata != r.versiune)
        detaliu += QStringLiteral("\nVersiunea curenta (%1) nu este semnata inca: corectura in lucru.").arg(r.versiune);
    const QString text = TextStare(r);
    switch (rol) {
        case Qt::DisplayRole: return text;
        // A temporary mark holding the final text and detail is built so the tooltip uses
        // MarcajSemnatura's formatting.
        case Qt::ToolTipRole: return MarcajSemnatura{text, detaliu, 0}.Sfat();
        case Qt::AccessibleTextRole:
            // A screen reader reads one line, so the detail's newlines become "; ".
            return text + QStringLiteral(": ") + detaliu.replace(QLatin1Char('\n'), QStringLiteral("; "));
        default: return {};
    }
}
