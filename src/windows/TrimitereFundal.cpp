#include "windows/TrimitereFundal.h"

#include <utility>

#include <QThread>

namespace {

constexpr unsigned long AsteptareLaInchidereMs = 2000;

}  // namespace

TrimitereFundal::TrimitereFundal(std::string caleLocala, std::string conexiuneEchipa, QObject* parinte)
    : QObject(parinte), caleLocala_(std::move(caleLocala)), conexiuneEchipa_(std::move(conexiuneEchipa)) {}

TrimitereFundal::~TrimitereFundal() {
    oprita_ = true;
    if (!fir_) return;
    // A send about to end gets a moment; one that waits on the server is cancelled (its running
    // statement), so that quitting never waits on the network.
    if (fir_->wait(AsteptareLaInchidereMs)) return;
    anulare_.Anuleaza();
    fir_->wait();
}

bool TrimitereFundal::InCurs() const { return fir_ != nullptr; }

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

void TrimitereFundal::Porneste() {
    // The thread opens, uses and closes both registers itself: a connection belongs to the
    // thread that made it.
    fir_.reset(QThread::create(
        [this] { rezultat_ = TrimitereEchipa::Trimite(caleLocala_, conexiuneEchipa_, {}, &anulare_); }));
    // finished comes from the thread; its slot runs in this object's thread.
    connect(fir_.get(), &QThread::finished, this, &TrimitereFundal::LaSfarsit, Qt::QueuedConnection);
    fir_->start();
}

void TrimitereFundal::LaSfarsit() {
    fir_->wait();
    fir_.reset();
    const TrimitereEchipa::Rezultat rezultat = rezultat_;
    const QString mesaj = MesajPentru(rezultat, cerutaAcum_);
    if (inca_ && !oprita_) {
        cerutaAcum_ = std::exchange(incaCeruta_, false);
        inca_ = false;
        Porneste();
    }
    emit Terminata(rezultat, mesaj);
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
