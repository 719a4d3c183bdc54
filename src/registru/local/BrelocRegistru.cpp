#include "registru/local/BrelocRegistru.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <qt6keychain/keychain.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMap>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace BrelocRegistru {

CheieRegistru::CheieRegistru(const Octeti& octeti) : octeti_(octeti) {}

CheieRegistru::CheieRegistru(CheieRegistru&& alta) noexcept : octeti_(alta.octeti_)
{
    OPENSSL_cleanse(alta.octeti_.data(), Lungime);
}

CheieRegistru& CheieRegistru::operator=(CheieRegistru&& alta) noexcept
{
    if (this != &alta) {
        octeti_ = alta.octeti_;
        OPENSSL_cleanse(alta.octeti_.data(), Lungime);
    }
    return *this;
}

CheieRegistru::~CheieRegistru() { OPENSSL_cleanse(octeti_.data(), Lungime); }

namespace {

const char* const MesajFaraBreloc =
    "Niciun breloc al desktopului nu raspunde (nu exista o sesiune D-Bus sau un serviciu de parole "
    "pornit), asa ca cheia registrului nu poate fi folosita.";
const char* const MesajBrelocBlocat =
    "Brelocul desktopului este blocat sau a refuzat accesul, asa ca cheia registrului nu poate fi "
    "folosita; deblocati brelocul si incercati din nou.";
const char* const MesajFaraBucla =
    "Cheia registrului nu poate fi ceruta brelocului din acest fir al programului (fir fara bucla "
    "de evenimente).";
const char* const MesajCheieInvalida =
    "Intrarea din breloc pentru acest registru nu este o cheie de 32 de octeti, asa ca registrul "
    "nu poate fi deschis.";
const char* const MesajCheieExistenta =
    "Brelocul tine deja o cheie pentru acest registru; ea nu se inlocuieste, ca fisierul "
    "registrului sa ramana lizibil.";
const char* const MesajFaraAleator = "Sistemul nu a dat octeti aleatori pentru cheia registrului.";

std::string MesajTimpDepasit(std::chrono::milliseconds asteptare)
{
    const auto secunde = std::chrono::duration_cast<std::chrono::seconds>(asteptare).count();
    // Romanian puts "de" between a number whose last two digits are 00 or from 20 up and its noun.
    const bool cuDe = secunde % 100 >= 20 || (secunde > 0 && secunde % 100 == 0);
    return "Brelocul desktopului nu a raspuns in " + std::to_string(secunde) + (cuDe ? " de" : "") +
           " secunde, asa ca cheia registrului nu poate fi folosita.";
}

std::string MesajEroare(QKeychain::Error eroare)
{
    if (eroare == QKeychain::AccessDenied || eroare == QKeychain::AccessDeniedByUser)
        return MesajBrelocBlocat;
    return MesajFaraBreloc;
}

void Sterge(QByteArray& octeti)
{
    if (!octeti.isEmpty())
        OPENSSL_cleanse(octeti.data(), static_cast<std::size_t>(octeti.size()));
    octeti.clear();
}

// A job for the entry, that never falls back to storing the secret in a plaintext settings file.
template <typename Job>
std::unique_ptr<Job> JobPentru(const Intrare& intrare)
{
    auto job = std::make_unique<Job>(QString::fromLatin1(intrare.Serviciu));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(intrare.Nume));
    return job;
}

Intrare IntrareaRegistrului(const std::string& cale) { return {Serviciu, NumeIntrare(cale)}; }

bool ArBuclaDeEvenimente()
{
    return QCoreApplication::instance() != nullptr && QThread::currentThread()->eventDispatcher() != nullptr;
}

// Starts the job and waits for its end, at most asteptare. False when the time ran out: the
// keyring may still answer, so the job is then left to delete itself when it ends.
bool Asteapta(std::unique_ptr<QKeychain::Job>& job, std::chrono::milliseconds asteptare)
{
    QEventLoop bucla;
    bool gata = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &bucla, [&gata, &bucla] {
        gata = true;
        bucla.quit();
    });
    QTimer::singleShot(asteptare, &bucla, &QEventLoop::quit);
    job->start();
    if (!gata)
        bucla.exec();
    if (!gata) {
        job->setAutoDelete(true);
        job.release();
    }
    return gata;
}

// Runs a job to its end: an empty message when it ended without error, else why not.
// EntryNotFound is told apart by the caller through the job's error, so it is not a failure here.
std::optional<std::string> Ruleaza(std::unique_ptr<QKeychain::Job>& job, std::chrono::milliseconds asteptare)
{
    if (!ArBuclaDeEvenimente())
        return std::string(MesajFaraBucla);
    if (!Asteapta(job, asteptare))
        return MesajTimpDepasit(asteptare);
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        return std::nullopt;
    return MesajEroare(job->error());
}

Rezultat<std::optional<CheieRegistru>> CheieDin(QByteArray& octeti)
{
    if (static_cast<std::size_t>(octeti.size()) != CheieRegistru::Lungime) {
        Sterge(octeti);
        return Rezultat<std::optional<CheieRegistru>>::Esec(MesajCheieInvalida);
    }
    CheieRegistru::Octeti valoare;
    std::copy(octeti.cbegin(), octeti.cend(), valoare.begin());
    Sterge(octeti);
    std::optional<CheieRegistru> cheie(std::in_place, valoare);
    OPENSSL_cleanse(valoare.data(), valoare.size());
    return cheie;
}

std::optional<CheieRegistru> CheieNoua()
{
    CheieRegistru::Octeti octeti;
    if (RAND_bytes(octeti.data(), static_cast<int>(octeti.size())) != 1)
        return std::nullopt;
    std::optional<CheieRegistru> cheie(std::in_place, octeti);
    OPENSSL_cleanse(octeti.data(), octeti.size());
    return cheie;
}

Rezultat<void> Scrie(const Intrare& intrare, const CheieRegistru& cheie, std::chrono::milliseconds asteptare)
{
    QByteArray octeti(reinterpret_cast<const char*>(cheie.Valoare().data()), CheieRegistru::Lungime);
    auto scriere = JobPentru<QKeychain::WritePasswordJob>(intrare);
    scriere->setBinaryData(octeti);
    std::unique_ptr<QKeychain::Job> job = std::move(scriere);
    const auto eroare = Ruleaza(job, asteptare);
    // After a time-out the job still holds the bytes (the keyring may yet take them): they stay.
    if (job) {
        // The job is gone and with it its share of the bytes: this copy is the last one.
        job.reset();
        Sterge(octeti);
    }
    if (eroare)
        return Rezultat<void>::Esec(*eroare);
    return {};
}

// Whether the Secret Service holds this register's entry in a locked collection. Asked for an
// entry it cannot give, the service asks the user to unlock; when that is refused (or no prompt
// can be shown) libsecret answers as if there were no entry, and a delete as if it were done.
// The service's own search tells the two apart: it lists locked items without unlocking them.
// A keyring that is not the Secret Service (KWallet) gives no answer here, and false.
bool IntrareBlocata(const Intrare& intrare, std::chrono::milliseconds asteptare)
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage cerere = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    // The attributes QtKeychain gives its entries: the entry's name and the service's.
    const QMap<QString, QString> atribute{{QStringLiteral("user"), QString::fromStdString(intrare.Nume)},
                                          {QStringLiteral("server"), QString::fromLatin1(intrare.Serviciu)}};
    cerere << QVariant::fromValue(atribute);
    const QDBusMessage raspuns =
        QDBusConnection::sessionBus().call(cerere, QDBus::Block, static_cast<int>(asteptare.count()));
    if (raspuns.type() != QDBusMessage::ReplyMessage || raspuns.arguments().size() != 2)
        return false;
    return !qdbus_cast<QList<QDBusObjectPath>>(raspuns.arguments().at(1)).isEmpty();
}

}  // namespace

std::string NumeIntrare(const std::string& caleRegistru)
{
    const QFileInfo fisier(QString::fromStdString(caleRegistru));
    QString canonic = fisier.canonicalFilePath();
    if (canonic.isEmpty()) {
        const QString folder = QFileInfo(fisier.absolutePath()).canonicalFilePath();
        canonic = folder.isEmpty() ? QDir::cleanPath(fisier.absoluteFilePath()) : QDir(folder).filePath(fisier.fileName());
    }
    return canonic.toStdString();
}

Rezultat<std::optional<CheieRegistru>> CitesteIntrarea(const Intrare& intrare, std::chrono::milliseconds asteptare)
{
    using R = Rezultat<std::optional<CheieRegistru>>;
    std::unique_ptr<QKeychain::Job> job = JobPentru<QKeychain::ReadPasswordJob>(intrare);
    if (const auto eroare = Ruleaza(job, asteptare))
        return R::Esec(*eroare);
    if (job->error() == QKeychain::EntryNotFound) {
        if (IntrareBlocata(intrare, asteptare))
            return R::Esec(MesajBrelocBlocat);
        return std::optional<CheieRegistru>();
    }
    QByteArray octeti = static_cast<QKeychain::ReadPasswordJob&>(*job).binaryData();
    // The job is gone and with it its share of the bytes: the copy read is the last one.
    job.reset();
    return CheieDin(octeti);
}

namespace {

// Whether the entry holds nothing yet: an empty message, else why it may not be written.
std::optional<std::string> IntrareLibera(const Intrare& intrare, std::chrono::milliseconds asteptare)
{
    const auto existenta = CitesteIntrarea(intrare, asteptare);
    if (!existenta)
        return existenta.Mesaj();
    if (existenta->has_value())
        return std::string(MesajCheieExistenta);
    return std::nullopt;
}

}  // namespace

Rezultat<CheieRegistru> CreeazaIntrarea(const Intrare& intrare, std::chrono::milliseconds asteptare)
{
    using R = Rezultat<CheieRegistru>;
    if (const auto ocupata = IntrareLibera(intrare, asteptare))
        return R::Esec(*ocupata);
    auto cheie = CheieNoua();
    if (!cheie)
        return R::Esec(MesajFaraAleator);
    if (auto scrisa = Scrie(intrare, *cheie, asteptare); !scrisa)
        return R::Esec(scrisa.Mesaj());
    return std::move(*cheie);
}

Rezultat<void> ScrieIntrarea(const Intrare& intrare, const CheieRegistru& cheie, std::chrono::milliseconds asteptare)
{
    if (const auto ocupata = IntrareLibera(intrare, asteptare))
        return Rezultat<void>::Esec(*ocupata);
    return Scrie(intrare, cheie, asteptare);
}

Rezultat<void> StergeIntrarea(const Intrare& intrare, std::chrono::milliseconds asteptare)
{
    std::unique_ptr<QKeychain::Job> job = JobPentru<QKeychain::DeletePasswordJob>(intrare);
    if (const auto eroare = Ruleaza(job, asteptare))
        return Rezultat<void>::Esec(*eroare);
    if (IntrareBlocata(intrare, asteptare))
        return Rezultat<void>::Esec(MesajBrelocBlocat);
    return {};
}

Rezultat<std::optional<CheieRegistru>> CitesteCheia(const std::string& caleRegistru, std::chrono::milliseconds asteptare)
{
    return CitesteIntrarea(IntrareaRegistrului(caleRegistru), asteptare);
}

Rezultat<CheieRegistru> CreeazaCheia(const std::string& caleRegistru, std::chrono::milliseconds asteptare)
{
    return CreeazaIntrarea(IntrareaRegistrului(caleRegistru), asteptare);
}

Rezultat<void> StergeCheia(const std::string& caleRegistru, std::chrono::milliseconds asteptare)
{
    return StergeIntrarea(IntrareaRegistrului(caleRegistru), asteptare);
}

}  // namespace BrelocRegistru
