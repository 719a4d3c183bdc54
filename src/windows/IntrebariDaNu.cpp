/*
 * Holds the pending questions as a stack whose last element is the one shown.
 */
#include "windows/IntrebariDaNu.h"

#include <utility>

bool IntrebariDaNu::Pune(Intrebare intrebare) {
    if (urmatorul_) {
        const bool da = *urmatorul_;
        urmatorul_.reset();
        if (intrebare.LaRaspuns) intrebare.LaRaspuns(da);
        return false;
    }
    // A plain question replaces the top. An interruption stacks, unless an interruption is already
    // on top, which it replaces.
    const bool inlocuieste = !stiva_.empty() && (!intrebare.Intrerupe || stiva_.back().Intrerupe);
    if (inlocuieste)
        stiva_.back() = std::move(intrebare);
    else
        stiva_.push_back(std::move(intrebare));
    return true;
}

void IntrebariDaNu::Raspunde(bool da) {
    if (stiva_.empty()) return;
    Intrebare intrebare = std::move(stiva_.back());
    // Popped before the continuation runs, so a question the continuation puts is weighed against
    // the one that was below.
    stiva_.pop_back();
    if (intrebare.LaRaspuns) intrebare.LaRaspuns(da);
}
