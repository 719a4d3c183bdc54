// The questions of the yes/no box. A question carries what runs on its answer; the box only
// shows the one on top and hands it the user's answer. A question that interrupts another
// flow (closing the program, replacing a file) goes on top of the one it interrupts, which is
// pending again once the interruption is answered. Tests can answer the next question in
// advance: it is then answered at once, without the box.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

class IntrebariDaNu {
public:
    using Raspuns = std::function<void(bool da)>;

    struct Intrebare {
        QString Caption;
        QString Mesaj;
        Raspuns LaRaspuns;
        bool Intrerupe = false;  // closing or replacing: the interrupted question stays below
    };

    // Makes intrebare the pending one: a plain question takes the place of the one on top, an
    // interruption goes above it (or takes the place of an interruption already on top).
    // Returns false when the answer given in advance was used instead, the question answered.
    bool Pune(Intrebare intrebare);

    // The user's answer to the question on top: it leaves the stack, then its continuation
    // runs (which may put the next question).
    void Raspunde(bool da);

    // The question on top, nullptr when none is pending.
    const Intrebare* Curenta() const { return stiva_.empty() ? nullptr : &stiva_.back(); }
    std::size_t Numar() const { return stiva_.size(); }

    // The answer the next question gets without being shown (tests).
    void RaspunsulUrmator(bool da) { urmatorul_ = da; }

private:
    std::vector<Intrebare> stiva_;
    std::optional<bool> urmatorul_;
};
