// Stopping, from another thread, the work of a thread that talks to the team register: the
// statement running on its connection is cancelled (libpq's cancel request, which connects
// to the server and so may itself wait on it) and the work is told to start nothing more.
// A cancellation stays: a connection handed to it afterwards is cancelled at once.
#pragma once

#include <functional>
#include <mutex>

class AnulareEchipa {
public:
    void Anuleaza();
    bool Anulata() const;
    // The working thread: what cancels its team connection's statement (empty: none now).
    void Foloseste(std::function<void()> anulator);

private:
    mutable std::mutex m_;
    bool anulata_ = false;
    std::function<void()> anulator_;
};
