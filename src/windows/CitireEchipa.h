// Reading the team register without holding up the windows: its connection lives on the
// reading thread (see FireEchipa), the requests run there one after another, and each answer
// comes back to the windows' thread. A slow or silent server then keeps only that thread
// waiting (up to the connection's timeouts); the window that asked stays responsive and can
// be closed.
//
// A request of a window shows the window's wait until its answer comes back; the answer is
// dropped when the window's guard of its requests (GardaCereri) is gone by then.
//
// Closing never waits on the network: the statement running is cancelled, the requests still
// waiting are dropped with their answers, and the connection is closed on its thread after
// the request running ends. The next opening makes a new one, after that.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QObject>

class GardaCereri;
class CititorRegistru;
class LucratorEchipa;

class CitireEchipa {
public:
    // The register is opened on fir by the first request (see Deschide).
    CitireEchipa(LucratorEchipa& fir, std::string conexiune);
    // Closes (see Inchide).
    ~CitireEchipa();
    CitireEchipa(const CitireEchipa&) = delete;
    CitireEchipa& operator=(const CitireEchipa&) = delete;

    // Opens the team register for reading; gata gets the message of a failure (empty: open),
    // on the windows' thread, unless garda is gone or the register closed by then. garda may
    // be nullptr (no window waits).
    void Deschide(GardaCereri* garda, std::function<void(const std::string& mesaj)> gata);
    // Opened, and not closed since.
    bool Deschisa() const { return deschisa_; }

    // Runs lucru on the thread with the register (nullptr when it did not open), then gata on
    // the windows' thread, as Deschide.
    void Cere(GardaCereri* garda, std::function<void(CititorRegistru*)> lucru, std::function<void()> gata);

    // Checks the way to the team register step by step on the thread, then hands the report (each
    // step on its line) to gata, as Deschide.
    void Verifica(GardaCereri* garda, std::function<void(const std::string& raport, bool reusit)> gata);

    // Closes without waiting (see above); a request after it opens the register again.
    void Inchide();

private:
    struct Legatura;
    void Posteaza(GardaCereri* garda, std::function<void(Legatura&)> lucru, std::function<void()> gata);

    LucratorEchipa& fir_;
    const std::string conexiune_;
    std::shared_ptr<Legatura> legatura_;  // of this opening; used on the thread only
    std::unique_ptr<QObject> sesiune_;    // of this opening: its answers go while it lives
    bool deschisa_ = false;
};
