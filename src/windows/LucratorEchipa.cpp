#include "windows/LucratorEchipa.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "registru/echipa/AnulareEchipa.h"

LucratorEchipa::LucratorEchipa(const QString& nume, std::chrono::milliseconds gratie, LucratorEchipa* anulator)
    : gratie_(gratie), anulator_(anulator), fir_(*this) {
    fir_.setObjectName(nume);
}

LucratorEchipa::~LucratorEchipa() {
    Incheie();
    Abandoneaza();
    fir_.wait();
}

void LucratorEchipa::Posteaza(QObject* context, std::function<void()> lucru, std::function<void()> raspuns,
                              std::shared_ptr<AnulareEchipa> anulare) {
    Adauga(Lucrare{std::move(lucru), std::move(raspuns), context, std::move(anulare), 0});
}

void LucratorEchipa::PosteazaEliberarea(std::function<void()> lucru) {
    Adauga(Lucrare{std::move(lucru), {}, nullptr, {}, 0, true});
}

void LucratorEchipa::Adauga(Lucrare lucrare) {
    oprit_ = false;
    bool porneste = false;
    {
        std::lock_guard<std::mutex> blocare(m_);
        lucrare.numar = ++numar_;
        coada_.push_back(std::move(lucrare));
        incheiat_ = false;
        porneste = !std::exchange(porneste_, true);
    }
    semnal_.notify_one();
    if (!porneste) return;
    // The loop has let go of the thread (or never had it): it is at most returning.
    fir_.wait();
    fir_.start();
}

void LucratorEchipa::Bucla() {
    Lucrare lucrare;
    while (Urmatoarea(lucrare)) {
        lucrare.lucru();
        Raspunde(lucrare);
        lucrare = Lucrare{};
    }
}

// Waits for the next job that is not abandoned; false when the thread should end.
bool LucratorEchipa::Urmatoarea(Lucrare& lucrare) {
    std::unique_lock<std::mutex> blocare(m_);
    curenta_.reset();
    for (;;) {
        semnal_.wait(blocare, [this] { return !coada_.empty() || incheiat_; });
        if (coada_.empty()) {
            porneste_ = false;
            return false;
        }
        lucrare = std::move(coada_.front());
        coada_.pop_front();
        if (lucrare.numar < abandonate_ && !lucrare.eliberare) continue;
        curenta_ = lucrare.anulare;
        return true;
    }
}

// The answer goes to the windows' thread through the relay, which this object outlives: its
// destructor waits for the thread, and the answers still queued die with the relay.
void LucratorEchipa::Raspunde(Lucrare& lucrare) {
    if (!lucrare.raspuns || Tacuta(lucrare.numar)) return;
    QMetaObject::invokeMethod(
        &releu_,
        [this, numar = lucrare.numar, context = lucrare.context, raspuns = std::move(lucrare.raspuns)] {
            if (context && !Tacuta(numar)) raspuns();
        },
        Qt::QueuedConnection);
}

bool LucratorEchipa::Tacuta(unsigned long long numar) const {
    std::lock_guard<std::mutex> blocare(m_);
    return numar < tacute_;
}

void LucratorEchipa::Abandoneaza() {
    std::deque<Lucrare> abandonate;  // let go of outside the lock
    std::shared_ptr<AnulareEchipa> curenta;
    {
        std::lock_guard<std::mutex> blocare(m_);
        abandonate_ = tacute_ = numar_ + 1;
        const auto eliberari =
            std::stable_partition(coada_.begin(), coada_.end(), [](const Lucrare& l) { return l.eliberare; });
        std::move(eliberari, coada_.end(), std::back_inserter(abandonate));
        coada_.erase(eliberari, coada_.end());
        // One cancellation is enough: it stays (see AnulareEchipa).
        curenta = std::move(curenta_);
    }
    if (curenta) Anuleaza(std::move(curenta));
}

// Cancelling connects to the server, which may not answer: never on the windows' thread, and
// never on a thread nobody waits for. A thread without a canceller cancels nothing.
void LucratorEchipa::Anuleaza(std::shared_ptr<AnulareEchipa> anulare) {
    if (anulator_) anulator_->Posteaza(nullptr, [anulare = std::move(anulare)] { anulare->Anuleaza(); });
}

void LucratorEchipa::Incheie() {
    {
        std::lock_guard<std::mutex> blocare(m_);
        incheiat_ = true;
        tacute_ = numar_ + 1;
    }
    semnal_.notify_one();
    if (gratie_.count() == 0) Abandoneaza();
}

bool LucratorEchipa::Asteapta(QDeadlineTimer termen) {
    if (std::exchange(oprit_, true)) return fir_.wait(QDeadlineTimer(0));
    if (gratie_.count() > 0) {
        QDeadlineTimer gratie(gratie_);
        if (termen < gratie) gratie = termen;
        if (fir_.wait(gratie)) return true;
        Abandoneaza();
    }
    return fir_.wait(termen);
}

bool LucratorEchipa::Opreste(QDeadlineTimer termen) {
    Incheie();
    return Asteapta(termen);
}
