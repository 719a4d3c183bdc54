// The threads of the run that talk to a team register, all owned here: one sends this
// computer's register to the team's, one reads the team's for the windows, and one cancels
// the statements of the other two when they are abandoned (cancelling connects to the
// server, so it has a thread of its own, never the windows').
//
// At the end of the run Opreste cancels what runs and waits for every thread, within its
// bound: quitting never waits on the network longer. A thread still waiting on a server that
// does not answer then (a connection being made, until its timeout) is waited for by the
// destructor, after the windows are gone: no thread outlives this object.
#pragma once

#include <chrono>

#include "windows/LucratorEchipa.h"

class FireEchipa {
public:
    FireEchipa();
    ~FireEchipa();
    FireEchipa(const FireEchipa&) = delete;
    FireEchipa& operator=(const FireEchipa&) = delete;

    // A send waiting on the server gets two seconds to end on its own when the run ends.
    static constexpr std::chrono::milliseconds GratieTrimitere{2000};

    LucratorEchipa& Trimitere() { return trimitere_; }
    LucratorEchipa& Citire() { return citire_; }

    // Stops every thread: the reading is abandoned at once, the send after its grace; waits for
    // them all at most ms. True when every thread has ended. A job given afterwards starts its
    // thread again (a register opened again in the same run).
    bool Opreste(std::chrono::milliseconds ms);

private:
    LucratorEchipa anulator_;  // first: the others cancel through it until they are gone
    LucratorEchipa trimitere_;
    LucratorEchipa citire_;
};
