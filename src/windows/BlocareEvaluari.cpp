#include "windows/BlocareEvaluari.h"

#include <QFile>
#include <QLockFile>

#include "windows/MesajeRegistru.h"

BlocareEvaluari::BlocareEvaluari() = default;
BlocareEvaluari::~BlocareEvaluari() = default;

// QLockFile makes the file with the umask's mode: narrowed to the owner's, as the register's files.
BlocareEvaluari::Blocare BlocareEvaluari::Blocheaza(const std::string& id) const {
    const QString cale = QString::fromStdString(caleRegistru_ + "." + id + ".lock");
    auto blocare = std::make_unique<QLockFile>(cale);
    blocare->setStaleLockTime(0);
    if (!blocare->tryLock(0)) return nullptr;
    QFile::setPermissions(cale, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return blocare;
}

bool BlocareEvaluari::AlNostru(const std::string& id) const { return id == id_ && blocare_; }

bool BlocareEvaluari::DeschisaInAltaCopie(const std::string& id) const { return !AlNostru(id) && !Blocheaza(id); }

std::optional<BlocareEvaluari::Blocare> BlocareEvaluari::Pentru(const std::string& id) {
    if (AlNostru(id)) return std::move(blocare_);
    Blocare blocare = Blocheaza(id);
    if (blocare) return blocare;
    MesajeRegistru::Spune(
        "Evaluarea este deschisa in alta copie a programului: nu poate fi deschisa sau stearsa aici cat timp este"
        " deschisa acolo.");
    return std::nullopt;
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
