/*
 * Keeps the last save folder between runs: Compune quotes the encoded folder and ends it with CR
 * LF, Scrie stores that whole, and Citeste reads the entire file for Interpreteaza, which keeps
 * the exact written form whole and otherwise takes the first field of the first line.
 */
#include "windows/UltimulFolder.h"

#include <QDir>
#include <QFile>

#include "core/Erori.h"
#include "report/ScriereAtomica.h"
#include "windows/Platforma.h"

namespace UltimulFolder {

namespace {

const QByteArray Ghilimea("\"");
const QByteArray SfarsitRand("\r\n");

// The first line, without its line break.
QByteArray PrimulRand(const QByteArray& continut) {
    // With no line break at all, the whole content is the first line.
    qsizetype sfarsit = continut.size();
    for (qsizetype i = 0; i < continut.size(); ++i) {
        if (continut[i] == '\r' || continut[i] == '\n') {
            sfarsit = i;
            break;
        }
    }
    return continut.left(sfarsit);
}

QByteArray PrimulCamp(const QByteArray& rand) {
    qsizetype inceput = 0;
    while (inceput < rand.size() && (rand[inceput] == ' ' || rand[inceput] == '\t')) ++inceput;
    if (inceput < rand.size() && rand[inceput] == '"') {
        const qsizetype inchis = rand.indexOf('"', inceput + 1);
        // A quote that is never closed keeps the rest of the line: "abc with no closing quote
        // gives abc.
        return inchis < 0 ? rand.mid(inceput + 1) : rand.mid(inceput + 1, inchis - inceput - 1);
    }
    const qsizetype virgula = rand.indexOf(',', inceput);
    // Unquoted, the field ends at the first comma and loses its surrounding blanks: " x , y" gives
    // x.
    return rand.mid(inceput, virgula < 0 ? -1 : virgula - inceput).trimmed();
}

}  // namespace

QString CaleFisier() { return Platforma::FolderConfigurare() + QStringLiteral("/talvenor.ini"); }

QByteArray Compune(const QString& folder) { return Ghilimea + QFile::encodeName(folder) + Ghilimea + SfarsitRand; }

std::optional<QString> Interpreteaza(const QByteArray& continut) {
    QByteArray camp;
    const qsizetype lungime = continut.size();
    // The exact written form is at least 4 bytes (two quotes and CR LF); its inner bytes are kept
    // as they are, quotes and line breaks included.
    if (lungime >= 4 && continut.startsWith(Ghilimea) && continut.endsWith(Ghilimea + SfarsitRand))
        camp = continut.mid(1, lungime - 4);
    else
        camp = PrimulCamp(PrimulRand(continut));
    if (camp.isEmpty()) return std::nullopt;
    return QFile::decodeName(camp);
}

std::optional<QString> Citeste() {
    QFile fisier(CaleFisier());
    if (!fisier.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray continut = fisier.readAll();
    // A failed read counts the same as a missing file.
    if (fisier.error() != QFileDevice::NoError) return std::nullopt;
    return Interpreteaza(continut);
}

bool Scrie(const QString& folder) {
    // The configuration folder is made first, so that the whole-file write has a folder to write
    // into.
    QDir().mkpath(Platforma::FolderConfigurare());
    const QByteArray continut = Compune(folder);
    try {
        ScriereAtomica::ScrieFisier(QFile::encodeName(CaleFisier()).toStdString(),
                                    std::string_view(continut.constData(), static_cast<std::size_t>(continut.size())));
        return true;
    } catch (const EroareRulare&) {
        return false;
    }
}

}  // namespace UltimulFolder
