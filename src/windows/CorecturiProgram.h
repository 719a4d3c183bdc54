// The program's use of the coordinator's requests to correct an assessment: on this computer,
// the open ones (kept from the team register's last answer, so they show offline) and the
// reason the evaluator gives when he starts a correction; on the team register (read on its
// thread, as the register window's other readings), asking, reopening, and each assessment's
// last request for the team's view.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "registru/CerereCorectura.h"

class CititorRegistru;
class GardaCereri;
class RegistruProgram;
struct RandEvaluare;
struct RezumatEvaluare;

namespace CorecturiProgram {

// ---- This computer ----

// How many requests are open here (nothing without a register).
std::optional<long long> DeCorectat(RegistruProgram& registru);
// The open requests here, newest first; only those of one assessment when evaluare is given.
std::vector<CerereCorectura> Deschise(RegistruProgram& registru, const std::string& evaluare = {});
// The evaluator starts the correction of the request: the version that answers it will carry
// his reason, which cites the request. A finalised (signed) assessment also opens its journal's
// correction with that same cited reason. Empty when it was recorded, else why not.
QString IncepeCorectura(RegistruProgram& registru, const CerereCorectura& cerere, const QString& motiv);

// What the assessment's window shows of its open requests: the comments (one line each, the
// request's short id first) and the letters of the sections concerned.
QString TextComentarii(const std::vector<CerereCorectura>& cereri);
QStringList LitereVizate(const std::vector<CerereCorectura>& cereri);

// ---- The team register (its view of the register window must be open) ----

using Gata = std::function<void(const QString& eroare)>;  // empty: done
void Cere(RegistruProgram& registru, GardaCereri* garda, const std::string& evaluare, const QString& comentariu,
          const QStringList& sectiuni, Gata gata);
void Redeschide(RegistruProgram& registru, GardaCereri* garda, const std::string& idCerere,
                const QString& comentariu, Gata gata);
// The requests of one assessment, newest first, handed to gata (empty when they cannot be read).
void AleEvaluarii(RegistruProgram& registru, GardaCereri* garda, const std::string& evaluare,
                  std::function<void(std::vector<CerereCorectura>)> gata);

// On the team reader's thread: the requests the login reads (nothing on this computer's
// register, or when they cannot be read: the rows then show no mark).
std::vector<CerereCorectura> AleEchipei(CititorRegistru& registru);
// The same, of the assessments of a page only.
std::vector<CerereCorectura> AleEchipei(CititorRegistru& registru, const std::vector<RezumatEvaluare>& pagina);
// Each row's mark: the state of its assessment's newest request.
void Marcheaza(std::vector<RandEvaluare>& randuri, const std::vector<CerereCorectura>& cereri);

}  // namespace CorecturiProgram
