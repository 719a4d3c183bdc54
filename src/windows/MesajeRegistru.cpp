#include "windows/MesajeRegistru.h"

#include <algorithm>

#include <QApplication>
#include <QTimer>

#include "registru/CititorRegistru.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"

namespace MesajeRegistru {

namespace {

// The box on screen, if one is: a message or a question the user has not answered yet.
QWidget* CasetaAfisata() {
    for (QWidget* caseta :
         {static_cast<QWidget*>(Ferestre::DacaExista<frmMB>()), static_cast<QWidget*>(Ferestre::DacaExista<frmIB>())})
        if (caseta && caseta->isVisible()) return caseta;
    return nullptr;
}

bool ProgramulArataFerestre() {
    const QWidgetList ferestre = QApplication::topLevelWidgets();
    return std::any_of(ferestre.begin(), ferestre.end(), [](const QWidget* w) { return w->isVisible(); });
}

}  // namespace

void Spune(const std::string& mesaj) {
    if (!mesaj.empty()) FunctiiGenerale::AfiseazaMesaj(QStringLiteral("Registru"), QString::fromStdString(mesaj));
}

void SpuneOdata(CititorRegistru* registru) {
    if (registru) Spune(registru->MesajDeAfisat());
}

// The end of a background send comes at any moment: its message waits until the box on
// screen is closed, and is dropped when the program is closing.
void SpuneCandCasetaELibera(const QString& mesaj) {
    if (mesaj.isEmpty()) return;
    if (QWidget* caseta = CasetaAfisata()) {
        QObject::connect(caseta, &QObject::destroyed, [mesaj] {
            QTimer::singleShot(0, [mesaj] {
                if (ProgramulArataFerestre()) SpuneCandCasetaELibera(mesaj);
            });
        });
        return;
    }
    Spune(mesaj.toStdString());
}

}  // namespace MesajeRegistru
