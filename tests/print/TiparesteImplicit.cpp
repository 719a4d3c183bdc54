// tipareste_implicit FISA.rtf: prints an RTF sheet on the system's default printer through
// the program's control and page loop, and writes the printer's name and the number of
// pages sent (the real-printer test drives it).
#include <iostream>

#include <QApplication>
#include <QFile>

#include "print/ControlRTF.h"
#include "print/ImprimantaQt.h"
#include "print/Imprimare.h"

namespace {

// Counts the pages the print routine renders.
class ControlNumarat : public ControlRTF {
public:
    std::int32_t FormateazaInterval(bool randeaza, const FormatareInterval* fr) override {
        if (randeaza && fr) ++pagini;
        return ControlRTF::FormateazaInterval(randeaza, fr);
    }
    int pagini = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "Utilizare: tipareste_implicit FISA.rtf\n";
        return 2;
    }
    ControlNumarat rtf;
    QString motiv;
    if (!rtf.IncarcaFisier(QString::fromLocal8Bit(argv[1]), &motiv)) {
        std::cerr << motiv.toStdString() << "\n";
        return 1;
    }
    try {
        Imprimare::TiparesteRTF(rtf, Imprimare::MargineStanga, Imprimare::MargineSus, Imprimare::MargineDreapta,
                                Imprimare::MargineJos, Imprimare::SubsolDinText(rtf.Text()));
    } catch (const EroareImprimare& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cout << ImprimantaQt::NumeImplicita().toStdString() << " " << rtf.pagini << "\n";
    return 0;
}
