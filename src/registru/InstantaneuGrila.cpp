/*
 * Turns a grid into compact JSON and back. Scrie walks sections, questions and variants down
 * through ObiectSectiune and ObiectIntrebare, and Citeste climbs the same shape up through
 * CitesteSectiune and CitesteIntrebare. Each level reads only as many entries as its count says.
 * Every array is checked against its record capacity with Lista before it is filled, so a longer
 * array fails instead of overflowing.
 */
#include "registru/InstantaneuGrila.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace InstantaneuGrila {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QJsonObject ObiectIntrebare(const TipulIntrebare& q) {
    QJsonArray variante;
    // Only the first NrVariante slots are written; the unused places of the fixed record array
    // stay out of the text.
    for (std::int16_t k = 0; k < q.NrVariante; ++k)
        variante.append(QJsonObject{{"text", Text(q.Variante[k].Text)}, {"puncte", q.Variante[k].Punctaj}});
    return QJsonObject{{"text", Text(q.Text)}, {"variante", variante}};
}

QJsonObject ObiectSectiune(const TipulSectiune& s) {
    QJsonArray intrebari;
    for (std::int16_t i = 0; i < s.NrIntrebari; ++i) intrebari.append(ObiectIntrebare(s.Intrebari[i]));
    return QJsonObject{{"titlu", Text(s.Titlu)}, {"intrebari", intrebari}};
}

// A JSON array that fits a record array of `marime` places.
bool Lista(const QJsonValue& valoare, std::size_t marime, QJsonArray& lista) {
    if (!valoare.isArray()) return false;
    lista = valoare.toArray();
    // An array of exactly marime entries is accepted; one more entry, or a value that is not an
    // array, makes the whole read fail.
    return static_cast<std::size_t>(lista.size()) <= marime;
}

bool CitesteIntrebare(const QJsonObject& o, TipulIntrebare& q) {
    QJsonArray variante;
    if (!o.value("text").isString() || !Lista(o.value("variante"), NrMaximVariante, variante)) return false;
    q.Text = o.value("text").toString().toStdString();
    // The count comes from an array already checked against NrMaximVariante, so the loop below
    // stays inside Variante.
    q.NrVariante = static_cast<std::int16_t>(variante.size());
    for (std::int16_t k = 0; k < q.NrVariante; ++k) {
        // An element that is not an object reads as an empty one, and its missing text then fails
        // the check below.
        const QJsonObject v = variante[k].toObject();
        if (!v.value("text").isString() || !v.value("puncte").isDouble()) return false;
        q.Variante[k].Text = v.value("text").toString().toStdString();
        q.Variante[k].Punctaj = static_cast<std::int16_t>(v.value("puncte").toInt());
    }
    return true;
}

bool CitesteSectiune(const QJsonObject& o, TipulSectiune& s) {
    QJsonArray intrebari;
    if (!o.value("titlu").isString() || !Lista(o.value("intrebari"), NrMaximIntrebari, intrebari)) return false;
    s.Titlu = o.value("titlu").toString().toStdString();
    s.NrIntrebari = static_cast<std::int16_t>(intrebari.size());
    for (std::int16_t i = 0; i < s.NrIntrebari; ++i)
        if (!CitesteIntrebare(intrebari[i].toObject(), s.Intrebari[i])) return false;
    return true;
}

}  // namespace

std::string Scrie(const TipulGrila& grila) {
    QJsonArray sectiuni;
    for (std::int16_t j = 0; j < grila.NrSectiuni; ++j) sectiuni.append(ObiectSectiune(grila.Sectiuni[j]));
    return QJsonDocument(QJsonObject{{"sectiuni", sectiuni}}).toJson(QJsonDocument::Compact).toStdString();
}

bool Citeste(const std::string& text, TipulGrila& grila) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    QJsonArray sectiuni;
    if (!document.isObject() || !Lista(document.object().value("sectiuni"), NrMaximSectiuni, sectiuni)) return false;
    // The sections are read into a fresh grid that is moved out only when all of them succeed, so
    // a failure partway leaves the caller's grila as it was.
    TipulGrila citita;
    citita.NrSectiuni = static_cast<std::int16_t>(sectiuni.size());
    for (std::int16_t j = 0; j < citita.NrSectiuni; ++j)
        if (!CitesteSectiune(sectiuni[j].toObject(), citita.Sectiuni[j])) return false;
    grila = std::move(citita);
    return true;
}

}  // namespace InstantaneuGrila
