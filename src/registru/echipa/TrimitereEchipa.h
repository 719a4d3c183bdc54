// Sending a computer's register to the team register: every complete version not sent yet
// (with the documents made from it) and every deletion of an assessment sent before, in
// batches, each assessment under a savepoint of its own in the team register's transaction. What is sent
// is recorded here afterwards; a package sent again (its reply lost, the program stopped
// before recording it) adds nothing there, so no send ever makes a duplicate and a send that
// stops half way is taken up by the next from where it stopped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "registru/CititorRegistru.h"
#include "registru/echipa/AnulareEchipa.h"

class Registru;
class RegistruEchipa;

namespace TrimitereEchipa {

// How many assessments go together. One batch is read here in one transaction, goes to the
// team register in one call (one transaction there, a savepoint for each assessment) and is
// recorded here in one durable write. Losing the record of a batch (a crash) only makes the
// next send offer it again, which adds nothing.
constexpr std::size_t MarimeLot = 50;

// Rezultat::Ramase when the local register could not tell what is left (its message says why).
constexpr long long NecunoscutRamase = -1;

struct Rezultat {
    long long Trimise = 0;  // assessments sent now
    long long Ramase = 0;   // assessments still to send (after a failure or a refusal), or NecunoscutRamase
    bool Reusita = false;   // everything there was to send was sent
    std::string Mesaj;      // why the send stopped, or what was refused (empty when nothing was)
    // The assessments the team register refused (a version there with another content, one
    // another login sent, one it cannot take): each one's message. The others went on.
    std::vector<std::string> Refuzate;
};

// Sends from local to echipa. dupaFiecare, when given, hears the count after each
// assessment the team register took (as each batch's outcomes arrive) (a progress display; a test stopping the server half way). An assessment
// the team register refuses is left to send and the send goes on with the others.
Rezultat Trimite(Registru& local, RegistruEchipa& echipa, const std::function<void(long long)>& dupaFiecare = {},
                 AnulareEchipa* anulare = nullptr);

// Opens both registers (the local file and the team's connection string), then sends; with
// nothing to send, the team register is not opened (a computer offline is not told so) unless
// deschideMereu asks for it (a send the user asked for, which says a setting that cannot work).
Rezultat Trimite(const std::string& caleLocala, const std::string& conexiuneEchipa,
                 const std::function<void(long long)>& dupaFiecare = {}, AnulareEchipa* anulare = nullptr,
                 bool deschideMereu = false);
// The same, with the local register opened with optiuniLocale (its secret when it is sealed).
Rezultat Trimite(const std::string& caleLocala, CititorRegistru::Optiuni optiuniLocale, const std::string& conexiuneEchipa,
                 const std::function<void(long long)>& dupaFiecare = {}, AnulareEchipa* anulare = nullptr,
                 bool deschideMereu = false);

}  // namespace TrimitereEchipa
