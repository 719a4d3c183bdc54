// grila pdf FISA.rtf OUT.pdf
//
// Prints an RTF sheet into a PDF file through the program's own rich-text control and page
// loop, with the printout's margins, on A4 paper whose printable area is the whole sheet.
// The PDF is written whole or not at all. Every page's foot names the sheet as its lines
// "Nume si prenume:" and "Data completarii:" give them (the first of each: the sheet's
// header comes before any answer text); a file without them gets page numbers alone.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "grila/Comenzi.h"
#include "print/ControlRTF.h"
#include "print/ImprimantaQt.h"
#include "print/Imprimare.h"

namespace {}  // namespace

// Fonts and painting need a GUI application; the tool never opens a window.
std::unique_ptr<QApplication> grila::AplicatieGrafica() {
    if (QCoreApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nume[] = "grila";
    static char* argv[] = {nume, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

namespace {

bool TiparestePdf(ControlRTF& rtf, const QString& cale) {
    try {
        const std::unique_ptr<ImprimantaQt> pdf = ImprimantaQt::FisierPdf(cale);
        Imprimare::TiparesteRTF(*pdf, rtf, Imprimare::MargineStanga, Imprimare::MargineSus, Imprimare::MargineDreapta,
                                Imprimare::MargineJos, Imprimare::SubsolDinText(rtf.Text()));
        return true;
    } catch (const EroareImprimare& e) {
        std::cerr << "grila pdf: " << e.what() << "\n";
        return false;
    }
}

}  // namespace

int ComandaPdf(const std::vector<std::string>& argumente) {
    if (argumente.size() != 2) return grila::Utilizare("pdf FISA.rtf OUT.pdf");
    std::string octeti;
    if (!grila::CitesteFisier(argumente[0], octeti)) return 1;
    const auto aplicatie = grila::AplicatieGrafica();

    ControlRTF rtf;
    QString motiv;
    if (!rtf.IncarcaRTF(octeti, &motiv)) {
        std::cerr << "grila pdf: " << argumente[0] << ": " << motiv.toStdString() << "\n";
        return 1;
    }
    // The printer writes a file of its own, private and uniquely named; its bytes then go to
    // the target through the same writer as every other file.
    QTemporaryDir lucru;
    const QString temporar = lucru.filePath(QStringLiteral("fisa.pdf"));
    if (!lucru.isValid() || !TiparestePdf(rtf, temporar)) return 1;
    QFile pdf(temporar);
    if (!pdf.open(QIODevice::ReadOnly)) {
        std::cerr << "grila pdf: " << pdf.errorString().toStdString() << "\n";
        return 1;
    }
    const QByteArray continut = pdf.readAll();
    return grila::ScrieFisier(argumente[1], continut.toStdString()) ? 0 : 1;
}
