#include "windows/BlocareEvaluari.h"

#include <QLockFile>

#include "report/ScriereAtomica.h"

BlocareEvaluari::BlocareEvaluari() = default;
BlocareEvaluari::~BlocareEvaluari() = default;

// QLockFile makes the file new (never through a link) with the umask's mode: narrowed to the
// owner's, as the register's files, by the writer's own rule, which never follows a link either.
BlocareEvaluari::Blocare BlocareEvaluari::Blocheaza(const std::string& id) const {
    const std::string cale = caleRegistru_ + "." + id + ".lock";
    auto blocare = std::make_unique<QLockFile>(QString::fromStdString(cale));
    blocare->setStaleLockTime(0);
    if (!blocare->tryLock(0)) return nullptr;
    ScriereAtomica::FaPrivat(cale);
    return blocare;
}

bool BlocareEvaluari::AlNostru(const std::string& id) const { return id == id_ && blocare_; }

bool BlocareEvaluari::DeschisaInAltaCopie(const std::string& id) const { return !AlNostru(id) && !Blocheaza(id); }

BlocareEvaluari::Blocare BlocareEvaluari::Pentru(const std::string& id) {
    if (AlNostru(id)) return std::move(blocare_);
    return Blocheaza(id);
}

void BlocareEvaluari::Urmareste(const std::string& id, Blocare blocare) {
    id_ = id;
    blocare_ = blocare ? std::move(blocare) : Blocheaza(id);
}

void BlocareEvaluari::Reia(const std::string& id, Blocare blocare) {
    if (id == id_) blocare_ = std::move(blocare);
}

void BlocareEvaluari::Elibereaza() {
    id_.clear();
    blocare_.reset();
}
