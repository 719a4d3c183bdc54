// Sending this computer's register to the team register without holding up the windows:
// each send is a job on the sending thread (see FireEchipa; a server that does not answer
// keeps it waiting up to the connection's timeout), which opens its own connections to both
// registers, and its result comes back to the windows' thread.
//
// One send at a time: a request while one runs makes it run once more afterwards. What the
// user is told: a send the user asked for always says how it ended; one started by the
// program says only its failure, once, until a send succeeds again. A send that went through
// brings back the coordinator's requests for correction (see AduceCorecturi).
#pragma once

#include <memory>
#include <string>

#include <QObject>
#include <QString>

#include "registru/echipa/TrimitereEchipa.h"

class LucratorEchipa;
class SecretRegistru;

class TrimitereFundal : public QObject {
    Q_OBJECT
public:
    // The sends run on fir, the sending thread of the run.
    TrimitereFundal(LucratorEchipa& fir, std::string caleLocala, std::string conexiuneEchipa,
                    QObject* parinte = nullptr);
    // The same for a register sealed with secret (its connections open it with the same).
    TrimitereFundal(LucratorEchipa& fir, std::string caleLocala, std::shared_ptr<const SecretRegistru> secret,
                    std::string conexiuneEchipa, QObject* parinte = nullptr);
    // Starts no other send; one in flight gets two seconds to end, then is cancelled (its
    // running statement) and waited for, a bounded time more.
    ~TrimitereFundal() override;

    // Starts a send, or one more after the one running. ceruta: the user asked for it.
    void Cere(bool ceruta);
    bool InCurs() const;
    // Brings the coordinator's requests on this computer's assessments from the team register
    // (after the sends asked before it); quiet when the server cannot be reached.
    void AduceCorecturi();

    // "Au fost trimise 3 evaluari in registrul echipei." (the right words for 0, 1 and 20+).
    static QString TextTrimise(long long trimise);

signals:
    // A send ended; mesaj is what to tell the user of it (empty: nothing).
    void Terminata(const TrimitereEchipa::Rezultat& rezultat, const QString& mesaj);
    // The requests for correction kept on this computer may have changed.
    void CorecturiAduse();

private:
    void Porneste();
    void LaSfarsit(const TrimitereEchipa::Rezultat& rezultat);
    QString MesajPentru(const TrimitereEchipa::Rezultat& rezultat, bool ceruta);

    LucratorEchipa& fir_;
    std::string caleLocala_, conexiuneEchipa_;
    std::shared_ptr<const SecretRegistru> secret_;
    bool inCurs_ = false;                 // a send was given to the thread and has not come back
    bool cerutaAcum_ = false;             // the send running was asked for by the user
    bool inca_ = false;                   // another send was asked for while one ran
    bool incaCeruta_ = false;
    bool esecSpus_ = false;  // a failure was told since the last success
    bool oprita_ = false;
};
