// A thread that talks to a team register for one role (sending, reading, cancelling): the jobs
// given to it run there one after another, in the order they came; each job's answer runs
// afterwards on the windows' thread, unless the job's context object is gone by then (the
// window that asked was closed) or the jobs were abandoned since.
//
// The thread starts with the first job and ends once it is stopped and has nothing left to
// run; a job given after that starts it again. Its connections are the jobs' own business: a
// job that keeps one between jobs (reading) closes it in a job of its own.
//
// Nothing here waits on the network on the windows' thread: abandoning the jobs cancels the
// statement of the one running through the canceller (another such thread), and waiting for
// the thread takes a deadline. Only the destructor waits without one, and only for a job
// that was already cancelled: the last word of the owner (see FireEchipa).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QThread>

class AnulareEchipa;

// Used from the windows' thread (the jobs run on its own).
class LucratorEchipa {
public:
    // gratie: how long, when the thread is stopped, the jobs given before get to end on their
    // own before they are abandoned (a send about to end); anulator: where cancelling runs
    // (nullptr: the jobs here are not cancelled, this thread is the canceller).
    LucratorEchipa(const QString& nume, std::chrono::milliseconds gratie, LucratorEchipa* anulator);
    // Abandons what is left and waits for the thread.
    ~LucratorEchipa();
    LucratorEchipa(const LucratorEchipa&) = delete;
    LucratorEchipa& operator=(const LucratorEchipa&) = delete;

    // Runs lucru on the thread after the jobs given before, then raspuns (when given) on the
    // windows' thread if context still exists. anulare, when given, is what reaches the job's
    // statement when the jobs are abandoned while it runs.
    void Posteaza(QObject* context, std::function<void()> lucru, std::function<void()> raspuns = {},
                  std::shared_ptr<AnulareEchipa> anulare = {});

    // A job that releases what the jobs before it used (a connection kept between them): it
    // runs after them even when they are abandoned, and has no answer.
    void PosteazaEliberarea(std::function<void()> lucru);

    // Drops the jobs not started and every answer not delivered yet, and cancels the one running.
    void Abandoneaza();

    // The end of the thread: no answer is delivered any more; the jobs given before get their
    // grace (not past termen), then are abandoned; waits for the thread until termen. True when
    // it has ended. Once stopped, stopping again returns at once (until a new job).
    bool Opreste(QDeadlineTimer termen);
    // The first half of Opreste, that does not wait: the thread ends once its jobs ran (a thread
    // without grace abandons them at once).
    void Incheie();
    // The second half: the grace, the abandoning and the wait, against termen.
    bool Asteapta(QDeadlineTimer termen);

    // The thread is running (a job, or waiting for one).
    bool Ruleaza() const { return fir_.isRunning(); }

private:
    struct Lucrare {
        std::function<void()> lucru, raspuns;
        QPointer<QObject> context;
        std::shared_ptr<AnulareEchipa> anulare;
        unsigned long long numar;  // jobs are numbered as they come
        bool eliberare = false;    // runs even when abandoned
    };
    class Fir : public QThread {
    public:
        explicit Fir(LucratorEchipa& lucrator) : lucrator_(lucrator) {}
        void run() override { lucrator_.Bucla(); }

    private:
        LucratorEchipa& lucrator_;
    };

    void Bucla();
    bool Urmatoarea(Lucrare& lucrare);
    void Raspunde(Lucrare& lucrare);
    bool Tacuta(unsigned long long numar) const;
    void Adauga(Lucrare lucrare);
    void Anuleaza(std::shared_ptr<AnulareEchipa> anulare);

    const std::chrono::milliseconds gratie_;
    LucratorEchipa* const anulator_;
    QObject releu_;  // on the windows' thread: where the answers go first
    Fir fir_;

    mutable std::mutex m_;
    std::condition_variable semnal_;
    std::deque<Lucrare> coada_;                   // under m_
    std::shared_ptr<AnulareEchipa> curenta_;      // under m_: the cancellation of the job running
    unsigned long long numar_ = 0;                // under m_: the number of the last job given
    unsigned long long abandonate_ = 0;           // under m_: the jobs numbered below do not run
    unsigned long long tacute_ = 0;               // under m_: the jobs numbered below do not answer
    bool incheiat_ = false;                       // under m_: the thread ends once idle
    bool porneste_ = false;                       // under m_: the thread is (being) started
    bool oprit_ = false;                          // windows' thread: stopped since the last job
};
