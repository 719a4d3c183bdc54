/*
 * Decides how the local register is opened and drives that as one asynchronous flow. Deschide
 * creates a Flux held by shared pointers, and Porneste checks the path, then picks the new, sealed
 * or unsealed branch. Each branch takes its secret either from the keyring through SursaChei or
 * from a password asked through the Interlocutor. The continuations handed to the Interlocutor
 * keep the Flux alive until Termina delivers one Deschis to the Gata callback. The copies of key
 * bytes and typed passwords are wiped once the secret is built, and the secret itself is shared
 * between the flow and the opened register.
 */
#include "registru/local/AccesRegistru.h"

#include <sys/stat.h>

#include <cstring>
#include <utility>

#include "registru/local/CaleRegistru.h"
#include "registru/local/DriverCifrat.h"
#include "registru/local/SecretRegistru.h"
#include "registru/local/SigilareRegistru.h"

namespace AccesRegistru {

SursaChei::~SursaChei() = default;
Interlocutor::~Interlocutor() = default;

Rezultat<std::optional<BrelocRegistru::CheieRegistru>> Breloc::Citeste(const std::string& cale) {
    return BrelocRegistru::CitesteCheia(cale);
}

Rezultat<BrelocRegistru::CheieRegistru> Breloc::Creeaza(const std::string& cale) {
    return BrelocRegistru::CreeazaCheia(cale);
}

QString FaraCheie() {
    return QStringLiteral("Fara aceasta cheie (sau parola), si fara fisierul de recuperare al biroului, evaluarile "
                          "din registru nu mai pot fi citite de nimeni.");
}

QString IntrebareSigilare() {
    return QStringLiteral("Registrul de evaluari de pe acest calculator este scris necifrat, de o versiune mai veche "
                          "a programului. Il cifrati acum? Daca nu, programul lucreaza fara registru pana la "
                          "urmatoarea pornire. ") +
           FaraCheie();
}

namespace {

using Secret = std::shared_ptr<const SecretRegistru>;
using Continut = SigilareRegistru::Continut;

std::shared_ptr<const SecretRegistru> DinCheie(const BrelocRegistru::CheieRegistru& cheie) {
    // The key bytes are copied into a QByteArray for SecretRegistru::Cheie. explicit_bzero wipes
    // that copy once the secret exists, and the wipe is kept even though the array is never read
    // again.
    QByteArray octeti(reinterpret_cast<const char*>(cheie.Valoare().data()), static_cast<int>(cheie.Valoare().size()));
    auto secret = std::make_shared<const SecretRegistru>(SecretRegistru::Cheie(octeti));
    explicit_bzero(octeti.data(), static_cast<size_t>(octeti.size()));
    return secret;
}

// The typed password as a secret; the text is overwritten once it is copied.
std::shared_ptr<const SecretRegistru> DinParola(QString& parola) {
    auto secret = std::make_shared<const SecretRegistru>(SecretRegistru::Parola(parola));
    parola.fill(QChar(u'\0'));
    return secret;
}

bool Exista(const std::string& cale) {
    struct stat st {};
    // Uses lstat, so a dangling symbolic link still counts as present.
    return ::lstat(cale.c_str(), &st) == 0;
}

// What the file holds; an empty one (as the path's check leaves a missing file) is a new register.
Continut CeContine(const std::string& cale) {
    struct stat st {};
    // When lstat fails, or the file has content, SigilareRegistru decides what it holds.
    if (::lstat(cale.c_str(), &st) == 0 && st.st_size == 0) return Continut::Lipseste;
    return SigilareRegistru::CeContine(cale);
}

// A stopped result carries no register and no secret, only the message.
Deschis Oprit(std::string mesaj) { return Deschis{nullptr, nullptr, std::move(mesaj)}; }

// The user gave up (no password, or not now): the register stays off for the run.
Deschis Renuntat(std::string mesaj) {
    Deschis oprit = Oprit(std::move(mesaj));
    oprit.Renuntat = true;
    return oprit;
}

const char MesajRenuntat[] = "Parola registrului nu a fost data; programul lucreaza fara registru pana la urmatoarea "
                             "pornire.";

// One run of the flow, kept alive by the continuations it hands out.
class Flux : public std::enable_shared_from_this<Flux> {
public:
    // Only references to the key source and the interlocutor are kept, so both must outlive every
    // continuation of the flow.
    Flux(Cerere cerere, SursaChei& chei, Interlocutor& interlocutor, Gata gata)
        : c_(std::move(cerere)), chei_(chei), interlocutor_(interlocutor), gata_(std::move(gata)) {}

    void Porneste();

private:
    using Apoi = std::function<void(Secret)>;

    void Nou();
    void Sigilat();
    void Necifrat();
    void SigileazaAcum();
    // The keyring's key for the register, created when it holds none; nothing (motiv set to the
    // keyring's answer) when it cannot give one.
    Secret CheiaBrelocului(bool creeaza, QString& motiv);
    void CereParolaNoua(const QString& motiv, Apoi apoi);
    void CereParola(const QString& motiv);
    void Sigileaza(const Secret& secret);
    Deschis DeschideCu(const Secret& secret);
    void Termina(Deschis deschis);

    Cerere c_;
    SursaChei& chei_;
    Interlocutor& interlocutor_;
    Gata gata_;
};

void Flux::Porneste() {
    const CaleRegistru::Verificare verificare = CaleRegistru::Verifica(c_.Cale);
    // A path the check rejects ends the flow before the file is read.
    if (!verificare.Eroare.empty()) return Termina(Oprit(verificare.Eroare));
    switch (CeContine(c_.Cale)) {
        case Continut::Lipseste: return Nou();
        case Continut::Sigilat: return Sigilat();
        case Continut::Necifrat: return Necifrat();
    }
}

Secret Flux::CheiaBrelocului(bool creeaza, QString& motiv) {
    auto citita = chei_.Citeste(c_.Cale);
    if (!citita) {
        motiv = QString::fromStdString(citita.Mesaj());
        return nullptr;
    }
    // A key that is found is used. An empty answer means the keyring holds none for this path.
    if (*citita) return DinCheie(**citita);
    if (!creeaza) {
        motiv = QStringLiteral("Brelocul desktopului nu tine o cheie pentru acest registru, asa ca registrul se "
                               "deschide cu parola lui.");
        return nullptr;
    }
    auto noua = chei_.Creeaza(c_.Cale);
    if (!noua) {
        motiv = QString::fromStdString(noua.Mesaj());
        return nullptr;
    }
    // DupaCheieNoua, when set, is told about a newly created key before the key is used.
    if (c_.DupaCheieNoua) c_.DupaCheieNoua(c_.Cale, *noua);
    return DinCheie(*noua);
}

void Flux::Nou() {
    QString motiv;
    // A new register uses the keyring's key when the keyring can give or create one. Otherwise a
    // new password is asked for, with motiv telling the user why.
    if (Secret secret = CheiaBrelocului(true, motiv)) return Termina(DeschideCu(secret));
    auto eu = shared_from_this();
    CereParolaNoua(motiv, [eu](Secret secret) { eu->Termina(eu->DeschideCu(secret)); });
}

// A key of the keyring that does not open the file (another register's, one restored from
// elsewhere) leaves the password to try.
void Flux::Sigilat() {
    QString motiv;
    Secret secret = CheiaBrelocului(false, motiv);
    // The keyring is never asked to create a key for an existing file, and the key it gives is
    // tried on the file before the register is opened.
    if (secret && DriverCifrat::SecretulDeschide(c_.Cale, *secret)) return Termina(DeschideCu(secret));
    if (secret)
        motiv = QStringLiteral("Cheia din brelocul desktopului nu deschide acest registru, asa ca registrul se "
                               "deschide cu parola lui.");
    CereParola(motiv);
}

void Flux::Necifrat() {
    switch (c_.LaNecifrat) {
        // Sigileaza seals without asking, Refuza stops with instructions, and Intreaba asks the
        // user below.
        case AccesRegistru::Necifrat::Sigileaza: return SigileazaAcum();
        case AccesRegistru::Necifrat::Refuza:
            return Termina(Oprit("Registrul " + c_.Cale +
                                 " este scris necifrat, de o versiune mai veche a programului; cifrati-l o data cu "
                                 "\"grila registru sigileaza\" (sau pornind programul), apoi incercati din nou."));
        case AccesRegistru::Necifrat::Intreaba: break;
    }
    auto eu = shared_from_this();
    interlocutor_.IntreabaSigilarea(IntrebareSigilare(), [eu](bool da) {
        // Answering no leaves the file as it is and marks the result as given up.
        if (da) return eu->SigileazaAcum();
        eu->Termina(Renuntat("Registrul a ramas necifrat si neschimbat; programul lucreaza fara registru pana la "
                             "urmatoarea pornire, cand intrebarea revine."));
    });
}

void Flux::SigileazaAcum() {
    QString motiv;
    if (Secret secret = CheiaBrelocului(true, motiv)) return Sigileaza(secret);
    auto eu = shared_from_this();
    CereParolaNoua(motiv, [eu](Secret secret) { eu->Sigileaza(secret); });
}

void Flux::CereParolaNoua(const QString& motiv, Apoi apoi) {
    auto eu = shared_from_this();
    // Cancelling, with no password given, means giving up. A password that SecretRegistru refuses
    // stops the flow with its reason instead of asking again. Every branch returns true.
    interlocutor_.CereParola(Interlocutor::Parola::Noua, motiv, [eu, apoi](std::optional<QString> parola) {
        if (!parola) {
            eu->Termina(Renuntat(MesajRenuntat));
            return true;
        }
        Secret secret = DinParola(*parola);
        if (!secret->Refuz().isEmpty()) {
            eu->Termina(Oprit(secret->Refuz().toStdString()));
            return true;
        }
        apoi(secret);
        return true;
    });
}

void Flux::CereParola(const QString& motiv) {
    auto eu = shared_from_this();
    interlocutor_.CereParola(Interlocutor::Parola::Existenta, motiv, [eu](std::optional<QString> parola) {
        if (!parola) {
            eu->Termina(Renuntat(MesajRenuntat));
            return true;
        }
        Secret secret = DinParola(*parola);
        // A password that does not open the file returns false and leaves the flow open. true is
        // returned only after Termina has run.
        if (!DriverCifrat::SecretulDeschide(eu->c_.Cale, *secret)) return false;
        eu->Termina(eu->DeschideCu(secret));
        return true;
    });
}

void Flux::Sigileaza(const Secret& secret) {
    // A failed sealing stops the flow with its message. On success, the register is opened with
    // the same secret.
    const Rezultat<void> sigilat = SigilareRegistru::Sigileaza(c_.Cale, *secret);
    if (!sigilat) return Termina(Oprit(sigilat.Mesaj()));
    Termina(DeschideCu(secret));
}

// What a stopped sealing left beside the register is finished first.
Deschis Flux::DeschideCu(const Secret& secret) {
    // A copy or an old file next to the register means an earlier sealing did not finish, so the
    // sealing is run again with this secret before the register is opened.
    if (Exista(SigilareRegistru::CaleCopie(c_.Cale)) || Exista(SigilareRegistru::CaleVeche(c_.Cale))) {
        const Rezultat<void> terminat = SigilareRegistru::Sigileaza(c_.Cale, *secret);
        if (!terminat) return Oprit(terminat.Mesaj());
    }
    CititorRegistru::Optiuni optiuni = c_.Optiuni;
    // The caller's options are copied and given this secret; the Cerere itself stays unchanged.
    optiuni.Secret = secret;
    Registru::Deschidere d = Registru::Deschide(c_.Cale, std::move(optiuni));
    Deschis deschis{std::move(d.Registrul), nullptr, std::move(d.Mesaj)};
    // The secret is handed out only together with an opened register.
    if (deschis.Registrul) deschis.Secret = secret;
    return deschis;
}

void Flux::Termina(Deschis deschis) {
    // gata_ is moved out and cleared before it is called, so a second Termina does nothing.
    Gata gata = std::move(gata_);
    gata_ = nullptr;
    if (gata) gata(std::move(deschis));
}

}  // namespace

void Deschide(Cerere cerere, SursaChei& chei, Interlocutor& interlocutor, Gata gata) {
    // The only owning pointer here is a temporary. After Porneste returns, the Flux lives on only
    // through the continuations that captured it, and it ends with them.
    std::make_shared<Flux>(std::move(cerere), chei, interlocutor, std::move(gata))->Porneste();
}

}  // namespace AccesRegistru
