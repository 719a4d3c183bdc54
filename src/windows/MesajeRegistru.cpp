#include "windows/MesajeRegistru.h"

#include <algorithm>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "registru/CititorRegistru.h"
#include "registru/local/Registru.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistrulDinSetari.h"
#include "windows/Sesiune.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"

namespace {

// The box on screen, if one is: a message or a question the user has not answered yet.
QWidget* CasetaAfisata(Sesiune& s) {
    for (QWidget* caseta : {static_cast<QWidget*>(Ferestre::DacaExista<frmMB>(s)),
                            static_cast<QWidget*>(Ferestre::DacaExista<frmIB>(s))})
        if (caseta && caseta->isVisible()) return caseta;
    return nullptr;
}

bool ProgramulArataFerestre() {
    const QWidgetList ferestre = QApplication::topLevelWidgets();
    return std::any_of(ferestre.begin(), ferestre.end(), [](const QWidget* w) { return w->isVisible(); });
}

}  // namespace

MesajeRegistru::MesajeRegistru(Sesiune& sesiune, const RegistrulDinSetari& registru)
    : sesiune_(sesiune), registru_(registru) {}

void MesajeRegistru::Spune(const std::string& mesaj) {
    if (!mesaj.empty())
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Registru"), QString::fromStdString(mesaj));
}

void MesajeRegistru::SpuneEsecul() {
    if (Registru* registru = registru_.Registrul()) Spune(registru->MesajDeAfisat());
}

void MesajeRegistru::SpuneDacaAEsuat(bool reusit) {
    if (!reusit) SpuneEsecul();
}

void MesajeRegistru::SpuneOmise(const std::vector<RandOmis>& omise) {
    std::string text;
    for (const RandOmis& omis : omise)
        if (omiseSpuse_.insert(omis.Id).second) text += (text.empty() ? "" : "\n") + TextRandOmis(omis);
    Spune(text);
}

// The end of a background send comes at any moment: its message waits until the box on
// screen is closed, and is dropped when the program is closing (or the session has ended).
void MesajeRegistru::SpuneCandCasetaELibera(const QString& mesaj) {
    if (mesaj.isEmpty()) return;
    if (QWidget* caseta = CasetaAfisata(sesiune_)) {
        QObject::connect(caseta, &QObject::destroyed, &sesiune_.Contextul(), [this, mesaj] {
            QTimer::singleShot(0, &sesiune_.Contextul(), [this, mesaj] {
                if (ProgramulArataFerestre()) SpuneCandCasetaELibera(mesaj);
            });
        });
        return;
    }
    Spune(mesaj.toStdString());
}
