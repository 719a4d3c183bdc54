// Draws every picture of the two picture stores at the size the windows are laid out for
// and writes them as JPEG into <folder>/ilsData1 and <folder>/ilsData2, plus the program's
// icon. Places below are the windows' controls in pixels (twips / 15).
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

#include <functional>
#include <vector>

#include "Pictura.h"

namespace {

using Pictura::Semn;

struct Poza {
    QString lista;
    QString cheie;
    std::function<QImage()> deseneaza;
};

// A button's place grown by a margin, kept free of panels.
QRect Loc(int x, int y, int w, int h, int margine = 5) {
    return QRect(x - margine, y - margine, w + 2 * margine, h + 2 * margine);
}

QImage FundalTest() {
    Pictura::Fereastra f;
    f.latime = 635;
    f.inaltime = 516;
    f.caption = QRect(56, 0, 491, 17);
    f.panouri = {QRect(16, 44, 541, 68)};       // the question
    f.adancituri = {QRect(19, 113, 603, 337)};  // variant rows and results panel
    return Pictura::FundalFereastra(f);
}

QImage FundalMain() {
    Pictura::Fereastra f;
    f.latime = 772;
    f.inaltime = 571;
    f.caption = QRect(64, 0, 618, 25);
    f.panouri = {QRect(108, 45, 578, 85)};     // the person's labels
    f.adancituri = {QRect(6, 149, 760, 330)};  // the eight section rows
    return Pictura::FundalFereastra(f);
}

QImage FundalDate() {
    Pictura::Fereastra f;
    f.latime = 562;
    f.inaltime = 411;
    f.caption = QRect(56, 0, 425, 17);
    f.panouri = {QRect(22, 44, 500, 350)};  // labels and text boxes
    f.decupaje = {Loc(20, 22, 49, 48, 6), Loc(492, 19, 49, 48, 6)};
    return Pictura::FundalFereastra(f);
}

QImage FundalMB() {
    Pictura::Fereastra f;
    f.latime = 311;
    f.inaltime = 205;
    f.caption = QRect(56, 0, 177, 17);
    f.panouri = {QRect(22, 32, 208, 158)};  // the message
    return Pictura::FundalFereastra(f);
}

QImage FundalSalveaza() {
    Pictura::Fereastra f;
    f.latime = 408;
    f.inaltime = 214;
    f.caption = QRect(38, 0, 285, 17);
    // The lists and buttons stand too close together for a panel around them.
    return Pictura::FundalFereastra(f);
}

QImage FundalNF() {
    Pictura::Fereastra f;
    f.latime = 347;
    f.inaltime = 91;
    f.caption = QRect(43, 0, 225, 17);
    f.adancituri = {QRect(14, 29, 258, 38)};  // the folder name
    return Pictura::FundalFereastra(f);
}

// The register window: its search box, the table of assessments and a row of buttons; with a
// team register, a second panel for the count not sent, the send button and the choice of view.
QImage FundalRegistru(bool echipa) {
    Pictura::Fereastra f;
    f.latime = 820;
    f.inaltime = 560;
    f.caption = QRect(56, 0, 690, 20);
    f.panouri = {QRect(20, 50, 380, 34)};  // the search box and its label
    if (echipa) f.panouri.append(QRect(410, 50, 340, 34));
    f.adancituri = {QRect(16, 92, 788, 392)};  // the table
    return Pictura::FundalFereastra(f);
}

// The change over time: a line chart and a bar chart side by side under a title.
QImage FundalEvolutie() {
    Pictura::Fereastra f;
    f.latime = 900;
    f.inaltime = 560;
    f.caption = QRect(56, 0, 770, 20);
    f.panouri = {QRect(20, 44, 790, 30)};  // the title; the charts draw their own white ground
    return Pictura::FundalFereastra(f);
}

// The office's figures: the period's panel, two charts, the lists under them.
QImage FundalSituatie() {
    Pictura::Fereastra f;
    f.latime = 1000;
    f.inaltime = 720;
    f.caption = QRect(56, 0, 870, 20);
    f.panouri = {QRect(20, 40, 960, 36), QRect(20, 82, 960, 24)};  // the period; the totals
    f.adancituri = {QRect(16, 406, 968, 258)};                       // the lists
    return Pictura::FundalFereastra(f);
}

QImage FundalSplash() {
    Pictura::Fereastra f;
    f.latime = 491;
    f.inaltime = 287;
    f.panouri = {QRect(22, 24, 447, 146)};  // the product title
    return Pictura::FundalFereastra(f);
}

std::vector<Poza> Poze() {
    const QColor fond = Pictura::Culori::Fereastra;
    const QColor rand = QColor(255, 232, 200);   // a section row, under its start button
    const QColor panou = QColor(255, 233, 202);  // a panel, half way down its shading
    auto buton = [](int w, int h, QString text, Semn semn, bool apasat, QColor sub) {
        return [=] { return Pictura::Buton(w, h, text, semn, apasat, sub); };
    };
    auto rotund = [](int w, int h, QString text, Semn semn, bool apasat, QColor sub) {
        return [=] { return Pictura::ButonRotund(w, h, text, semn, apasat, sub); };
    };
    const QString d1 = QStringLiteral("ilsData1");
    const QString d2 = QStringLiteral("ilsData2");
    std::vector<Poza> poze = {
        {d1, "backvarianta", [] { return Pictura::RandVarianta(588, 46); }},
        {d1, "backrez", [] { return Pictura::PanouRezultate(310, 168); }},
        {d2, "backsectiune", [] { return Pictura::RandSectiune(745, 40, 616); }},
        {d2, "logo", [] { return Pictura::Logo(122, 108); }},
        {d1, "frmdate", FundalDate},
        {d1, "frmmain", FundalMain},
        {d1, "frmmb", FundalMB},
        {d1, "frmsalveaza", FundalSalveaza},
        {d1, "frmtest", FundalTest},
        {d2, "frmsplash", FundalSplash},
        {d2, "frmnf", FundalNF},
        {d1, "frmregistru", [] { return FundalRegistru(false); }},
        {d1, "frmregistruechipa", [] { return FundalRegistru(true); }},
        {d1, "frmevolutie", FundalEvolutie},
        {d1, "frmsituatie", FundalSituatie},
    };
    for (bool apasat : {false, true}) {
        const QString n = apasat ? "2" : "1";
        const std::vector<Poza> butoane = {
            {d1, "btncompleteaza" + n, buton(99, 27, "Completeaza", Semn::Niciunul, apasat, rand)},
            {d1, "btnsalveazafisa" + n, buton(99, 27, "Salveaza fisa", Semn::Niciunul, apasat, fond)},
            {d1, "btntipareste" + n, buton(97, 26, "Tipareste", Semn::Niciunul, apasat, fond)},
            {d1, "btnfisanoua" + n, buton(97, 25, "Fisa noua", Semn::Niciunul, apasat, fond)},
            {d1, "btnevaluari" + n, buton(97, 26, "Evaluari", Semn::Niciunul, apasat, fond)},
            {d1, "btndeschide" + n, buton(120, 27, "Deschide", Semn::Niciunul, apasat, fond)},
            {d1, "btnevaluarenoua" + n, buton(120, 27, "Evaluare noua", Semn::Niciunul, apasat, fond)},
            {d1, "btnsterge" + n, buton(120, 27, "Sterge", Semn::Niciunul, apasat, fond)},
            {d1, "btnexport" + n, buton(120, 27, "Export", Semn::Niciunul, apasat, fond)},
            {d1, "btnevolutie" + n, buton(120, 27, "Evolutie", Semn::Niciunul, apasat, fond)},
            {d1, "btnsalveazapng" + n, buton(120, 27, "Salveaza PNG", Semn::Niciunul, apasat, fond)},
            {d1, "btndate" + n, buton(120, 27, "Date", Semn::Niciunul, apasat, fond)},
            {d1, "btngrafice" + n, buton(120, 27, "Grafice", Semn::Niciunul, apasat, fond)},
            {d1, "btntrimite" + n, buton(90, 27, "Trimite", Semn::Inainte, apasat, panou)},
            {d1, "btnechipa" + n, buton(136, 27, "Evaluarile echipei", Semn::Niciunul, apasat, panou)},
            {d1, "btnalemele" + n, buton(136, 27, "Evaluarile mele", Semn::Niciunul, apasat, panou)},
            {d1, "btnverifica" + n, buton(160, 27, "Verifica conexiunea", Semn::Niciunul, apasat, fond)},
            {d1, "btnsituatie" + n, buton(136, 27, "Situatia biroului", Semn::Niciunul, apasat, fond)},
            {d1, "btnschimbaparola" + n, buton(136, 27, "Schimba parola", Semn::Niciunul, apasat, fond)},
            {d1, "btndecorectat" + n, buton(120, 27, "De corectat", Semn::Niciunul, apasat, fond)},
            {d1, "btncerecorectura" + n, buton(120, 27, "Cere corectura", Semn::Niciunul, apasat, fond)},
            {d1, "btnredeschide" + n, buton(120, 27, "Redeschide", Semn::Niciunul, apasat, fond)},
            {d1, "btncalculeaza" + n, buton(120, 27, "Calculeaza", Semn::Niciunul, apasat, panou)},
            {d1, "btnstatistica" + n, buton(136, 27, "Date statistice", Semn::Niciunul, apasat, fond)},
            {d1, "btnexportreevaluat" + n, buton(160, 27, "Export, de reevaluat", Semn::Niciunul, apasat, fond)},
            {d1, "btnfinalizeaza" + n, buton(120, 27, "Finalizeaza", Semn::Niciunul, apasat, fond)},
            {d1, "btnnext" + n, buton(93, 39, "Inainte", Semn::Inainte, apasat, fond)},
            {d1, "btnprev" + n, buton(94, 39, "Inapoi", Semn::Inapoi, apasat, fond)},
            {d1, "btnda" + n, rotund(59, 47, "Da", Semn::Niciunul, apasat, fond)},
            {d1, "btnnu" + n, rotund(59, 47, "Nu", Semn::Niciunul, apasat, fond)},
            {d1, "btnok" + n, rotund(49, 48, "OK", Semn::Niciunul, apasat, fond)},
            {d1, "btnx" + n, rotund(49, 48, QString(), Semn::Inchide, apasat, fond)},
            {d1, "btnnf" + n, rotund(35, 34, QString(), Semn::DosarNou, apasat, fond)},
        };
        poze.insert(poze.end(), butoane.begin(), butoane.end());
    }
    return poze;
}

bool Scrie(const QImage& imagine, const QString& cale) {
    QImageWriter scriitor(cale, "jpeg");
    scriitor.setQuality(92);
    scriitor.setOptimizedWrite(true);
    return scriitor.write(imagine);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicatie(argc, argv);
    const QString radacina = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TALVENOR_ASSETS);
    QTextStream err(stderr);
    int erori = 0;
    // Each picture at 1x as KEY.jpg and at 2x as KEY@2x.jpg, Qt's name for a screen at 200 %.
    for (int scara : {1, 2}) {
        Pictura::SeteazaScara(scara);
        const QString sufix = scara == 1 ? QString() : QStringLiteral("@%1x").arg(scara);
        for (const Poza& poza : Poze()) {
            QDir dir(radacina + "/" + poza.lista);
            if (!dir.mkpath(".")) {
                err << "nu se poate crea " << dir.path() << "\n";
                return 1;
            }
            const QString cale = dir.filePath(poza.cheie + sufix + ".jpg");
            if (!Scrie(poza.deseneaza(), cale)) {
                err << "nu se poate scrie " << cale << "\n";
                ++erori;
            }
        }
    }
    Pictura::SeteazaScara(1);
    // The task-bar icon (built into the program) and the larger one of the desktop's menu.
    if (!Pictura::Iconita(128).save(radacina + "/talvenor.png")) ++erori;
    if (!Pictura::Iconita(256).save(radacina + "/talvenor-256.png")) ++erori;
    return erori == 0 ? 0 : 1;
}
