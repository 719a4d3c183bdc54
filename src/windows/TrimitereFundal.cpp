#include "windows/TrimitereFundal.h"

#include <memory>
#include <utility>

#include "registru/echipa/AnulareEchipa.h"
#include "registru/echipa/CorecturiEchipa.h"
#include "windows/FireEchipa.h"
#include "windows/LucratorEchipa.h"

namespace {

// After the grace, the send cancelled: the time it gets to close its connections.
constexpr std::chrono::milliseconds DupaAnulare{2000};

// The local register's options for a job: the secret it is sealed with.
CititorRegistru::Optiuni CuSecret(std::shared_ptr<const SecretRegistru> secret) {
    CititorRegistru::Optiuni optiuni;
    optiuni.Secret = std::move(secret);
    return optiuni;
}

}  // namespace

TrimitereFundal::TrimitereFundal(LucratorEchipa& fir, std::string caleLocala, std::string conexiuneEchipa,
                                 QObject* parinte)
    : TrimitereFundal(fir, std::move(caleLocala), nullptr, std::move(conexiuneEchipa), parinte) {}

TrimitereFundal::TrimitereFundal(LucratorEchipa& fir, std::string caleLocala,
                                 std::shared_ptr<const SecretRegistru> secret, std::string conexiuneEchipa,
                                 QObject* parinte)
    : QObject(parinte), fir_(fir), caleLocala_(std::move(caleLocala)), conexiuneEchipa_(std::move(conexiuneEchipa)),
      secret_(std::move(secret)) {}

// A send about to end gets a moment; one that waits on the server is cancelled (its running
// statement), so that quitting never waits on the network. Its answer has no one to reach.
TrimitereFundal::~TrimitereFundal() {
    oprita_ = true;
    if (inCurs_) fir_.Opreste(QDeadlineTimer(FireEchipa::GratieTrimitere + DupaAnulare));
}

bool TrimitereFundal::InCurs() const { return inCurs_; }

void TrimitereFundal::Cere(bool ceruta) {
    if (oprita_) return;
    if (!InCurs()) {
        cerutaAcum_ = ceruta;
        Porneste();
        return;
    }
    inca_ = true;
    incaCeruta_ = incaCeruta_ || ceruta;
}

// The job opens, uses and closes both registers itself: a connection belongs to the thread
// that made it.
void TrimitereFundal::Porneste() {
    inCurs_ = true;
    auto rezultat = std::make_shared<TrimitereEchipa::Rezultat>();
    auto anulare = std::make_shared<AnulareEchipa>();
    fir_.Posteaza(
        this,
        [rezultat, anulare, cale = caleLocala_, secret = secret_, conexiune = conexiuneEchipa_] {
            *rezultat = TrimitereEchipa::Trimite(cale, CuSecret(secret), conexiune, {}, anulare.get());
            if (rezultat->Reusita && !anulare->Anulata()) ::AduceCorecturi(cale, CuSecret(secret), conexiune);
        },
        [this, rezultat] { LaSfarsit(*rezultat); }, anulare);
}

void TrimitereFundal::AduceCorecturi() {
    if (oprita_) return;
    fir_.Posteaza(
        this,
        [cale = caleLocala_, secret = secret_, conexiune = conexiuneEchipa_] {
            ::AduceCorecturi(cale, CuSecret(secret), conexiune);
        },
        [this] { emit CorecturiAduse(); });
}

void TrimitereFundal::LaSfarsit(const TrimitereEchipa::Rezultat& rezultat) {
    inCurs_ = false;
    const QString mesaj = MesajPentru(rezultat, cerutaAcum_);
    if (inca_ && !oprita_) {
        cerutaAcum_ = std::exchange(incaCeruta_, false);
        inca_ = false;
        Porneste();
    }
    emit Terminata(rezultat, mesaj);
    emit CorecturiAduse();
}

QString TrimitereFundal::MesajPentru(const TrimitereEchipa::Rezultat& rezultat, bool ceruta) {
    if (rezultat.Reusita) {
        esecSpus_ = false;
        return ceruta ? TextTrimise(rezultat.Trimise) : QString();
    }
    if (esecSpus_ && !ceruta) return {};
    esecSpus_ = true;
    return QString::fromStdString(rezultat.Mesaj);
}

QString TrimitereFundal::TextTrimise(long long trimise) {
    if (trimise == 0) return QStringLiteral("Nu era nicio evaluare de trimis in registrul echipei.");
    if (trimise == 1) return QStringLiteral("A fost trimisa o evaluare in registrul echipei.");
    // Romanian puts "de" between a number from 20 on (its last two digits 00 or 20 to 99)
    // and what it counts.
    const long long ultimele = trimise % 100;
    const bool cuDe = trimise >= 20 && (ultimele == 0 || ultimele >= 20);
    return QStringLiteral("Au fost trimise %1 %2evaluari in registrul echipei.")
        .arg(trimise)
        .arg(cuDe ? QStringLiteral("de ") : QString());
}
