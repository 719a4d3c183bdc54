#include "registru/birou/CheiePseudonim.h"

#include <openssl/crypto.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <optional>

using BrelocRegistru::CheieRegistru;

namespace CheiePseudonim {

namespace {

const QString Intrare = QStringLiteral("registru/cheie_pseudonim");
const QString InBreloc = QStringLiteral("registru/cheie_pseudonim_in_breloc");
constexpr int Octeti = 32;
static_assert(Octeti == static_cast<int>(CheieRegistru::Lungime));

bool Protejeaza(const QString& fisier, std::string& mesaj) {
    if (QFile::setPermissions(fisier, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return true;
    mesaj = "Fisierul de setari " + fisier.toStdString() + " nu poate fi facut privat.";
    return false;
}

// The settings file made private before the key is first written into it.
bool FisierPrivat(const QString& fisier, std::string& mesaj) {
    if (!QFile::exists(fisier)) {
        QDir().mkpath(QFileInfo(fisier).absolutePath());
        QFile nou(fisier);
        if (!nou.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            mesaj = "Fisierul de setari " + fisier.toStdString() + " nu poate fi creat.";
            return false;
        }
    }
    return Protejeaza(fisier, mesaj);
}

// The key the file holds (its line read as hex of 32 bytes), nothing otherwise.
std::optional<CheieRegistru> CheiaFisierului(const QSettings& setari) {
    QByteArray octeti = QByteArray::fromHex(setari.value(Intrare).toString().toLatin1());
    std::optional<CheieRegistru> cheie;
    if (octeti.size() == Octeti) {
        CheieRegistru::Octeti valoare;
        std::copy(octeti.cbegin(), octeti.cend(), valoare.begin());
        cheie.emplace(valoare);
        OPENSSL_cleanse(valoare.data(), valoare.size());
    }
    if (!octeti.isEmpty()) OPENSSL_cleanse(octeti.data(), static_cast<std::size_t>(octeti.size()));
    return cheie;
}

std::string Text(const CheieRegistru& cheie) {
    return std::string(reinterpret_cast<const char*>(cheie.Valoare().data()), cheie.Valoare().size());
}

// Where no keyring answers: the file's key, made and written there when missing.
Rezultat<std::string> DinFisier(QSettings& setari) {
    using Cheie = Rezultat<std::string>;
    const QString cale = setari.fileName();
    std::string mesaj;
    if (const auto existenta = CheiaFisierului(setari))
        return Protejeaza(cale, mesaj) ? Cheie(Text(*existenta)) : Cheie::Esec(std::move(mesaj));
    if (!FisierPrivat(cale, mesaj)) return Cheie::Esec(std::move(mesaj));
    QByteArray cheie(Octeti, '\0');
    QRandomGenerator::system()->generate(cheie.begin(), cheie.end());
    setari.setValue(Intrare, QString::fromLatin1(cheie.toHex()));
    setari.sync();
    if (setari.status() != QSettings::NoError)
        return Cheie::Esec("Cheia pseudonimelor nu poate fi scrisa in " + cale.toStdString() + ".");
    return Protejeaza(cale, mesaj) ? Cheie(cheie.toStdString()) : Cheie::Esec(std::move(mesaj));
}

// The file without the key's line and marked as having its key in the keyring. QSettings
// writes the whole file anew and renames it over the old one, which keeps its mode.
Rezultat<void> MarcheazaInBreloc(QSettings& setari) {
    const QString cale = setari.fileName();
    std::string mesaj;
    if (!FisierPrivat(cale, mesaj)) return Rezultat<void>::Esec(std::move(mesaj));
    setari.remove(Intrare);
    setari.setValue(InBreloc, true);
    setari.sync();
    if (setari.status() != QSettings::NoError)
        return Rezultat<void>::Esec("Fisierul de setari " + cale.toStdString() + " nu poate fi rescris.");
    if (!Protejeaza(cale, mesaj)) return Rezultat<void>::Esec(std::move(mesaj));
    return {};
}

// A keyring that holds no key yet gets the file's (written, then read back to be sure it is
// the same before the file lets go of it), or a new one.
Rezultat<CheieRegistru> PuneInBreloc(const QSettings& setari, const BrelocRegistru::Intrare& intrare,
                                     std::chrono::milliseconds asteptare) {
    using R = Rezultat<CheieRegistru>;
    const auto dinFisier = CheiaFisierului(setari);
    if (!dinFisier) return BrelocRegistru::CreeazaIntrarea(intrare, asteptare);
    if (auto scrisa = BrelocRegistru::ScrieIntrarea(intrare, *dinFisier, asteptare); !scrisa)
        return R::Esec(scrisa.Mesaj());
    const auto citita = BrelocRegistru::CitesteIntrarea(intrare, asteptare);
    if (!citita) return R::Esec(citita.Mesaj());
    if (!citita->has_value() || **citita != *dinFisier) {
        // An entry that is not the file's key would win over it on the next run.
        (void)BrelocRegistru::StergeIntrarea(intrare, asteptare);
        return R::Esec(
            "Brelocul desktopului nu a pastrat cheia pseudonimelor asa cum a fost scrisa; ea ramane in "
            "fisierul de setari.");
    }
    return *dinFisier;
}

std::string MesajFaraBreloc(const std::string& cale, const std::string& motiv) {
    return "Cheia pseudonimelor este in brelocul desktopului (asa spune fisierul de setari " + cale +
           "), dar acesta nu poate fi folosit: " + motiv;
}

std::string MesajPierduta(const std::string& cale) {
    return "Cheia pseudonimelor a fost mutata in brelocul desktopului, dar brelocul nu o mai are. O cheie noua "
           "ar schimba toate pseudonimele; pentru una noua stergeti randul cheie_pseudonim_in_breloc din " +
           cale + ".";
}

}  // namespace

BrelocRegistru::Intrare IntrareBreloc(const std::string& fisierSetari) {
    return {Serviciu, BrelocRegistru::NumeIntrare(fisierSetari)};
}

Rezultat<std::string> CitesteSauCreeaza(const std::string& fisierSetari, std::chrono::milliseconds asteptare) {
    using Cheie = Rezultat<std::string>;
    QSettings setari(QString::fromStdString(fisierSetari), QSettings::IniFormat);
    const bool mutata = setari.value(InBreloc).toBool();
    const BrelocRegistru::Intrare intrare = IntrareBreloc(fisierSetari);
    auto dinBreloc = BrelocRegistru::CitesteIntrarea(intrare, asteptare);
    if (!dinBreloc) return mutata ? Cheie::Esec(MesajFaraBreloc(fisierSetari, dinBreloc.Mesaj())) : DinFisier(setari);
    std::optional<CheieRegistru> cheie = std::move(*dinBreloc);
    if (!cheie) {
        if (mutata) return Cheie::Esec(MesajPierduta(fisierSetari));
        auto pusa = PuneInBreloc(setari, intrare, asteptare);
        // A keyring that reads but does not keep: the key stays in the file, as without one.
        if (!pusa) return DinFisier(setari);
        cheie.emplace(std::move(*pusa));
    }
    if (!mutata || setari.contains(Intrare))
        if (const Rezultat<void> marcat = MarcheazaInBreloc(setari); !marcat) return Cheie::Esec(marcat.Mesaj());
    return Text(*cheie);
}

std::string Pseudonim(std::string_view cheie, std::string_view text) {
    return QMessageAuthenticationCode::hash(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                            QByteArray(cheie.data(), static_cast<qsizetype>(cheie.size())),
                                            QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

}  // namespace CheiePseudonim
