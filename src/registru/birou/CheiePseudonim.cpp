#include "registru/birou/CheiePseudonim.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

namespace CheiePseudonim {

namespace {

const QString Intrare = QStringLiteral("registru/cheie_pseudonim");
constexpr int Octeti = 32;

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

}  // namespace

Rezultat<std::string> CitesteSauCreeaza(const std::string& fisierSetari) {
    using Cheie = Rezultat<std::string>;
    const QString cale = QString::fromStdString(fisierSetari);
    QSettings setari(cale, QSettings::IniFormat);
    const QByteArray existenta = QByteArray::fromHex(setari.value(Intrare).toString().toLatin1());
    std::string mesaj;
    if (existenta.size() == Octeti)
        return Protejeaza(cale, mesaj) ? Cheie(existenta.toStdString()) : Cheie::Esec(std::move(mesaj));
    if (!FisierPrivat(cale, mesaj)) return Cheie::Esec(std::move(mesaj));
    QByteArray cheie(Octeti, '\0');
    QRandomGenerator::system()->generate(cheie.begin(), cheie.end());
    setari.setValue(Intrare, QString::fromLatin1(cheie.toHex()));
    setari.sync();
    if (setari.status() != QSettings::NoError)
        return Cheie::Esec("Cheia pseudonimelor nu poate fi scrisa in " + fisierSetari + ".");
    return Protejeaza(cale, mesaj) ? Cheie(cheie.toStdString()) : Cheie::Esec(std::move(mesaj));
}

std::string Pseudonim(std::string_view cheie, std::string_view text) {
    return QMessageAuthenticationCode::hash(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                            QByteArray(cheie.data(), static_cast<qsizetype>(cheie.size())),
                                            QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

}  // namespace CheiePseudonim
