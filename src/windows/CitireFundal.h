// Reading the team register without holding up the windows: its connection lives on a thread
// of its own, the requests run there one after another, and each answer comes back to the
// windows' thread. A slow or silent server then keeps only that thread waiting (up to the
// connection's timeouts); the window that asked stays responsive and can be closed.
//
// Closing never waits on the network: the statement running is cancelled, the requests still
// waiting are dropped with their answers, and the thread ends on its own (its connection
// closed there). Only Opreste, at the end of the run, waits for it, a bounded time; an object
// destroyed before its thread ended leaves the thread to delete itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>

class CititorRegistru;
class QThread;

class CitireFundal : public QObject {
    Q_OBJECT
public:
    // The register is opened on the thread by the first request (see Deschide).
    explicit CitireFundal(std::string conexiune, QObject* parinte = nullptr);
    ~CitireFundal() override;

    // Opens the team register for reading; gata gets the message of a failure (empty: open).
    void Deschide(QObject* destinatar, std::function<void(const std::string& mesaj)> gata);

    // Runs lucru on the thread with the register (nullptr when it did not open), then gata on
    // the windows' thread, unless destinatar is gone by then.
    void Cere(QObject* destinatar, std::function<void(CititorRegistru*)> lucru, std::function<void()> gata);

    // How many requests have not come back yet.
    int InAsteptare() const { return inAsteptare_; }

    // Closes without waiting (see above); no request is taken any more.
    void Inchide();
    // The thread has ended (after Inchide).
    bool Terminata() const;
    // The end of the run: closes and waits for the thread at most ms.
    void Opreste(unsigned long ms);

signals:
    // The first request was made (true) or the last one came back (false).
    void Ocupata(bool ocupata);

private:
    struct Fir;
    void Posteaza(QObject* destinatar, std::function<void(Fir&)> lucru, std::function<void()> gata);

    std::shared_ptr<Fir> fir_;
    QThread* thread_ = nullptr;
    QObject* lucrator_ = nullptr;  // lives on the thread: the requests' context
    bool inchisa_ = false;
    int inAsteptare_ = 0;
};
