#include "windows/Aplicatie.h"

#include <cstdio>

#include <QFont>
#include <QMessageBox>
#include <QStringList>

#include "core/Erori.h"

int Aplicatie::codIesire_ = 0;

namespace RaportEroare {

QString Text(int numar, const std::string& nume, const std::string& detalii, long long offset) {
    QStringList randuri;
    randuri << QStringLiteral("Eroare de rulare %1: %2").arg(numar).arg(QString::fromStdString(nume));
    if (!detalii.empty()) randuri << QString::fromStdString(detalii);
    if (offset >= 0) randuri << QStringLiteral("Citirea s-a oprit la octetul %1.").arg(offset);
    randuri << QStringLiteral("Programul se inchide.");
    return randuri.join(QLatin1Char('\n'));
}

int Cod(int numar) { return numar > 0 && numar < 256 ? numar : 1; }

}  // namespace RaportEroare

namespace {

// Nobody can answer a message box on a platform that shows nothing.
bool SeVedeFerestrele() {
    const QString platforma = QGuiApplication::platformName();
    return platforma != QLatin1String("offscreen") && platforma != QLatin1String("minimal");
}

struct Descriere {
    int numar;
    std::string nume;
    std::string detalii;
    long long offset;
};

Descriere Descrie(std::exception_ptr eroare) {
    try {
        std::rethrow_exception(eroare);
    } catch (const EroareRulare& e) {
        return {e.Numar(), e.Nume(), e.Detalii(), static_cast<long long>(e.Offset())};
    } catch (const std::bad_alloc&) {
        return {7, Erori::NumeEroare(7), {}, -1};
    } catch (const std::exception& e) {
        return {0, "Internal error", e.what(), -1};
    } catch (...) {
        return {0, "Internal error", {}, -1};
    }
}

}  // namespace

Aplicatie::Aplicatie(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("talvenor"));
    setApplicationDisplayName(QStringLiteral("Talvenor"));
    // fontconfig has no metric stand-in for MS Sans Serif and falls back to a much wider
    // face; the Arial-compatible one keeps the person data labels within their places.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

bool Aplicatie::notify(QObject* receptor, QEvent* e) {
    try {
        return QApplication::notify(receptor, e);
    } catch (...) {
        TerminaCuEroare(std::current_exception());
        return false;
    }
}

int Aplicatie::TerminaCuEroare(std::exception_ptr eroare) {
    static bool raportInCurs = false;
    const Descriere d = Descrie(eroare);
    const QString text = RaportEroare::Text(d.numar, d.nume, d.detalii, d.offset);
    std::fprintf(stderr, "talvenor: %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QStringLiteral("; "))));
    std::fflush(stderr);
    const int cod = RaportEroare::Cod(d.numar);
    if (codIesire_ == 0) codIesire_ = cod;
    if (!raportInCurs && SeVedeFerestrele()) {
        raportInCurs = true;
        QMessageBox::critical(nullptr, QStringLiteral("Talvenor"), text);
        raportInCurs = false;
    }
    QCoreApplication::exit(codIesire_);
    return codIesire_;
}
