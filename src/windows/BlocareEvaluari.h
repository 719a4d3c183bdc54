// Which assessment this copy of the program fills, and the lock file that tells the other
// running copies so: a sheet another copy has open can be neither opened nor deleted here,
// and is not offered to be continued. The lock file sits beside the register
// ("REGISTRU.ID.lock"); a copy that ended without removing it leaves no lock behind (QLockFile
// takes over a lock whose process is gone). The lock says what happened; telling the user is
// the windows' part.
#pragma once

#include <memory>
#include <string>

class QLockFile;

class BlocareEvaluari {
public:
    using Blocare = std::unique_ptr<QLockFile>;

    BlocareEvaluari();
    ~BlocareEvaluari();

    // The register the locks sit beside (its path).
    void FolosesteRegistrul(std::string caleRegistru) { caleRegistru_ = std::move(caleRegistru); }

    // The assessment's lock, taken now, or nothing when another copy holds it.
    Blocare Blocheaza(const std::string& id) const;
    // Another running copy of the program has the assessment open.
    bool DeschisaInAltaCopie(const std::string& id) const;
    // The assessment's lock for an opening or a deletion: taken over from the sheet this copy
    // fills, or taken now; nullptr when another copy holds it.
    Blocare Pentru(const std::string& id);

    // This copy fills id from now on, holding its lock (taken now when none is given).
    void Urmareste(const std::string& id, Blocare blocare = nullptr);
    // Gives the lock back to the sheet this copy still fills (an opening that failed).
    void Reia(const std::string& id, Blocare blocare);
    // This copy fills nothing.
    void Elibereaza();
    // The assessment this copy fills ("" none).
    const std::string& Id() const { return id_; }

private:
    bool AlNostru(const std::string& id) const;

    std::string caleRegistru_;
    std::string id_;
    Blocare blocare_;  // held while this copy fills id_
};
