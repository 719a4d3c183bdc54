#include "windows/CitireFundal.h"

#include <mutex>
#include <thread>
#include <utility>

#include <QThread>

#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"

// What the thread uses, kept alive by the requests still queued after this object is gone.
struct CitireFundal::Fir {
    std::string conexiune;
    std::unique_ptr<RegistruEchipa> registru;  // made, used and closed on the thread only
    TrimitereEchipa::Anulare anulare;
    std::mutex m;
    bool oprita = false;  // under m: no answer goes back any more
};

CitireFundal::CitireFundal(std::string conexiune, QObject* parinte) : QObject(parinte), fir_(std::make_shared<Fir>()) {
    fir_->conexiune = std::move(conexiune);
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("citire-echipa"));
    lucrator_ = new QObject;
    lucrator_->moveToThread(thread_);
    connect(thread_, &QThread::finished, lucrator_, &QObject::deleteLater);
    thread_->start();
}

CitireFundal::~CitireFundal() {
    Inchide();
    if (thread_->isFinished())
        delete thread_;
    else
        connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
}

bool CitireFundal::Terminata() const { return thread_->isFinished(); }

void CitireFundal::Deschide(QObject* destinatar, std::function<void(const std::string&)> gata) {
    auto mesaj = std::make_shared<std::string>();
    Posteaza(
        destinatar,
        [mesaj](Fir& fir) {
            if (fir.registru) return;
            RegistruEchipa::Deschidere d = RegistruEchipa::Deschide(fir.conexiune, RegistruEchipa::Scop::Citire);
            fir.registru = std::move(d.Registrul);
            if (fir.registru)
                fir.anulare.Foloseste(fir.registru->Anulator());
            else
                *mesaj = d.Mesaj;
        },
        [mesaj, gata = std::move(gata)] { gata(*mesaj); });
}

void CitireFundal::Cere(QObject* destinatar, std::function<void(CititorRegistru*)> lucru, std::function<void()> gata) {
    Posteaza(
        destinatar, [lucru = std::move(lucru)](Fir& fir) { lucru(fir.registru.get()); }, std::move(gata));
}

void CitireFundal::Posteaza(QObject* destinatar, std::function<void(Fir&)> lucru, std::function<void()> gata) {
    if (inchisa_) return;
    if (++inAsteptare_ == 1) emit Ocupata(true);
    QPointer<QObject> catre(destinatar);
    QMetaObject::invokeMethod(
        lucrator_,
        [this, fir = fir_, lucru = std::move(lucru), gata = std::move(gata), catre]() mutable {
            {
                std::lock_guard<std::mutex> blocare(fir->m);
                if (fir->oprita) return;
            }
            lucru(*fir);
            // The answer is posted while this object surely exists: its destructor takes the
            // same lock to stop the answers, and an answer posted before dies with it.
            std::lock_guard<std::mutex> blocare(fir->m);
            if (fir->oprita) return;
            QMetaObject::invokeMethod(
                this,
                [this, gata = std::move(gata), catre] {
                    if (--inAsteptare_ == 0) emit Ocupata(false);
                    if (catre) gata();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void CitireFundal::Inchide() {
    if (inchisa_) return;
    inchisa_ = true;
    {
        std::lock_guard<std::mutex> blocare(fir_->m);
        fir_->oprita = true;
    }
    // Cancelling connects to the server, which may not answer: never on the windows' thread.
    std::thread([fir = fir_] { fir->anulare.Anuleaza(); }).detach();
    // The connection closes on its own thread, after the request running ends.
    QMetaObject::invokeMethod(
        lucrator_,
        [fir = fir_] {
            fir->anulare.Foloseste({});
            fir->registru.reset();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (inAsteptare_ > 0) {
        inAsteptare_ = 0;
        emit Ocupata(false);
    }
}

void CitireFundal::Opreste(unsigned long ms) {
    Inchide();
    thread_->wait(ms);
}
