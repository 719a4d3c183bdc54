// The rich-text control: the program's own sheet loads with its formats, and page calls
// render whole lines inside the rectangle and say where the next page starts.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "FiseDeProba.h"
#include "print/ControlRTF.h"

namespace {

constexpr QChar Orizontal(0x2500);
constexpr QChar Vertical(0x2502);

QImage Pagina(int latimePx, int inaltimePx, int dpi) {
    QImage img(latimePx, inaltimePx, QImage::Format_RGB32);
    const int ppm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(ppm);
    img.setDotsPerMeterY(ppm);
    img.fill(Qt::white);
    return img;
}

// Renders from cpMin into rc on an image page of 8.27 x 11.69 in.
std::int32_t Randeaza(ControlRTF& rtf, QImage& pagina, DreptunghiTwips rc, std::int32_t cpMin) {
    QPainter p(&pagina);
    FormatareInterval fr;
    fr.hdc = fr.hdcTarget = &p;
    fr.rc = rc;
    fr.rcPage = {0, 0, 11906, 16838};
    fr.chrg = {cpMin, -1};
    return rtf.FormateazaInterval(true, &fr);
}

QRect Cerneala(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y) {
        const auto* linie = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qGray(linie[x]) < 200) r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

class ControlCuFisa : public testing::Test {
protected:
    void SetUp() override {
        const std::string rtf = FiseDeProba::ExempluLucrat();
        ASSERT_TRUE(rtf_.IncarcaRTF(rtf));
    }

    QTextBlock BlocCu(const QString& text) const {
        for (QTextBlock b = rtf_.Document().begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(text)) return b;
        }
        ADD_FAILURE() << "no paragraph holds " << text.toStdString();
        return {};
    }

    ControlRTF rtf_;
};

TEST_F(ControlCuFisa, TextulFiseiCuDiacriticeSiChenare) {
    const QString text = rtf_.Text();
    EXPECT_EQ(text.size(), rtf_.LungimeText());
    EXPECT_TRUE(text.contains(QStringLiteral("Nume si prenume: Popescu\u0219 Ion")));
    EXPECT_TRUE(text.contains(QStringLiteral("Adresa: Str. Lunga {nr. 5}")));
    EXPECT_TRUE(text.contains(QStringLiteral("        x a doua")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("\u2502 INTEGRARE \u2502 66,67% \u2502  100%  \u2502   0%   \u2502  50,5% \u2502")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u252C")));
    EXPECT_FALSE(text.contains(QLatin1Char('?')));  // Unicode fallbacks are not shown
}

TEST_F(ControlCuFisa, TitluAldinCentratSiEticheteAldine) {
    const QTextBlock titlu = BlocCu(QStringLiteral("TALVENOR"));
    EXPECT_EQ(titlu.text(), QStringLiteral("TALVENOR"));
    EXPECT_EQ(titlu.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = titlu.begin().fragment().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 20.0);

    const QTextBlock nume = BlocCu(QStringLiteral("Nume si prenume"));
    EXPECT_EQ(nume.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QTextBlock::iterator it = nume.begin();
    EXPECT_EQ(it.fragment().text(), QStringLiteral("Nume si prenume: "));
    EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Bold);
    ++it;
    EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Normal);

    const QTextBlock semnatura = BlocCu(QStringLiteral("Semnatura,"));
    EXPECT_EQ(semnatura.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(semnatura.begin().fragment().charFormat().fontItalic());
}

TEST_F(ControlCuFisa, TabelulInCourierNew) {
    const QTextBlock rand = BlocCu(QStringLiteral("INTEGRARE"));
    EXPECT_EQ(rand.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (QTextBlock::iterator it = rand.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
        EXPECT_DOUBLE_EQ(f.fontPointSize(), 9.0);
        EXPECT_EQ(f.fontWeight(), QFont::Normal);
    }
}

// Every line of the summary table is as wide on the page as the borders: the columns line
// up only if the box characters and the text have the same advance.
TEST_F(ControlCuFisa, LiniileTabeluluiAuAceeasiLatime) {
    QImage pagina = Pagina(2480, 3508, 300);
    Randeaza(rtf_, pagina, {1000, 500, 11406, 16338}, 0);
    int randuri = 0;
    qreal latime = -1;
    for (QTextBlock b = rtf_.Document().begin(); b.isValid(); b = b.next()) {
        if (!b.text().contains(Vertical) && !b.text().contains(Orizontal)) continue;
        ++randuri;
        EXPECT_EQ(b.text().size(), 11 + 4 * 9 + 2) << b.text().toStdString();
        ASSERT_EQ(b.layout()->lineCount(), 1);
        const qreal w = b.layout()->lineAt(0).naturalTextWidth();
        if (latime < 0) latime = w;
        EXPECT_NEAR(w, latime, 0.5) << b.text().toStdString();
    }
    EXPECT_EQ(randuri, 7);
}

TEST_F(ControlCuFisa, UnDreptunghiDestulDeInaltCuprindeTotul) {
    QImage pagina = Pagina(794, 1123, 96);
    EXPECT_EQ(Randeaza(rtf_, pagina, {1000, 500, 11406, 60000}, 0), rtf_.LungimeText());
}

TEST_F(ControlCuFisa, PaginaScurtaSeOpresteLaInceputulUnuiRand) {
    QImage pagina = Pagina(794, 1123, 96);
    const std::int32_t urmator = Randeaza(rtf_, pagina, {1000, 500, 11406, 3000}, 0);
    ASSERT_GT(urmator, 0);
    ASSERT_LT(urmator, rtf_.LungimeText());
    const QTextBlock bloc = rtf_.Document().findBlock(urmator);
    const QTextLine linie = bloc.layout()->lineForTextPosition(urmator - bloc.position());
    EXPECT_EQ(bloc.position() + linie.textStart(), urmator);

    // The next page goes on from there, and together they reach the end.
    QImage a2a = Pagina(794, 1123, 96);
    EXPECT_EQ(Randeaza(rtf_, a2a, {1000, 500, 11406, 60000}, urmator), rtf_.LungimeText());
}

TEST_F(ControlCuFisa, CernealaRamaneInDreptunghi) {
    QImage pagina = Pagina(794, 1123, 96);
    const DreptunghiTwips rc{1000, 500, 11406, 8000};
    Randeaza(rtf_, pagina, rc, 0);
    const QRect cerneala = Cerneala(pagina);
    ASSERT_FALSE(cerneala.isEmpty());
    EXPECT_GE(cerneala.left(), 1000 * 96 / 1440);
    EXPECT_GE(cerneala.top(), 500 * 96 / 1440);
    EXPECT_LE(cerneala.right(), 11406 * 96 / 1440 + 1);
    EXPECT_LE(cerneala.bottom(), 8000 * 96 / 1440 + 1);
}

TEST_F(ControlCuFisa, NimicNuIncapeSauNimicDeTiparit) {
    QImage pagina = Pagina(794, 1123, 96);
    EXPECT_EQ(Randeaza(rtf_, pagina, {1000, 500, 11406, 510}, 0), 0);  // 10 twips high
    EXPECT_EQ(Randeaza(rtf_, pagina, {1000, 500, 900, 16338}, 7), 7);  // no width
    EXPECT_EQ(Randeaza(rtf_, pagina, {1000, 500, 11406, 16338}, rtf_.LungimeText() + 5), rtf_.LungimeText());
    EXPECT_TRUE(Cerneala(pagina).isEmpty());
    EXPECT_EQ(rtf_.FormateazaInterval(false, nullptr), 0);
}

// Which paragraphs of the program's sheet stay on one page with the next one that has text.
TEST_F(ControlCuFisa, ParagrafeTinuteCuUrmatorul) {
    const struct {
        const char* text;
        bool tinut;
    } cazuri[] = {
        {"A. EXEMPLU UNU", true},      // the title of a section with a question
        {"Intrebare de proba", true},  // a question with variants
        {"        . prima", false},    // its variants
        {"        x a doua", false},
        {"B. EXEMPLU DOI", false},          // a section without questions: its result follows
        {"TALVENOR", false},                // bold, but followed by the person's data
        {"Semnatura,", false},              // bold, followed by a section title
        {"Situatia Centralizata:", false},  // bold, followed by the table
    };
    for (const auto& c : cazuri) {
        const QTextBlock b = BlocCu(QString::fromUtf8(c.text));
        EXPECT_EQ(rtf_.TineCuUrmatorul(b.blockNumber()), c.tinut) << c.text;
    }
    EXPECT_FALSE(rtf_.TineCuUrmatorul(-1));
    EXPECT_FALSE(rtf_.TineCuUrmatorul(rtf_.Document().blockCount()));
}

// The largest sheet measured page after page at many page heights. Every page ends either
// where the next line no longer fits or before a paragraph kept with the next; it never ends
// after such a paragraph (or inside it), unless the kept paragraphs began the page and do not
// fit on it. The pages follow each other and reach the end.
class PaginiCuParagrafeTinute : public testing::TestWithParam<int> {};

// Where each page starts, measured on a 96 dpi page whose drawing rectangle is `inaltime`
// twips high, and the document laid out at that width.
std::vector<std::int32_t> Pagineaza(ControlRTF& rtf, std::int32_t inaltime) {
    QImage pagina = Pagina(794, 1123, 96);
    QPainter p(&pagina);
    FormatareInterval fr;
    fr.hdc = fr.hdcTarget = &p;
    fr.rc = {1000, 500, 11406, 500 + inaltime};
    fr.rcPage = {0, 0, 11906, 16838};
    std::vector<std::int32_t> inceputuri{0};
    for (;;) {
        fr.chrg = {inceputuri.back(), -1};
        const std::int32_t urmator = rtf.FormateazaInterval(false, &fr);
        if (urmator >= rtf.LungimeText()) break;
        if (urmator <= inceputuri.back()) {
            ADD_FAILURE() << "nothing fits at " << urmator;
            break;
        }
        inceputuri.push_back(urmator);
    }
    return inceputuri;
}

QTextLine Rand(const QTextDocument& doc, std::int32_t pozitie) {
    const QTextBlock b = doc.findBlock(pozitie);
    return b.layout()->lineForTextPosition(pozitie - b.position());
}

qreal Y(const QTextDocument& doc, std::int32_t pozitie) {
    return doc.findBlock(pozitie).layout()->position().y() + Rand(doc, pozitie).y();
}

// The first paragraph of the run of kept paragraphs that ends with b (each kept with the
// next that has text).
QTextBlock InceputulLegaturii(const ControlRTF& rtf, QTextBlock b) {
    for (QTextBlock p = b.previous(); p.isValid(); p = p.previous()) {
        if (p.text().trimmed().isEmpty()) continue;
        if (!rtf.TineCuUrmatorul(p.blockNumber())) break;
        b = p;
    }
    return b;
}

TEST_P(PaginiCuParagrafeTinute, NiciOPaginaNuRupeOLegatura) {
    ControlRTF rtf;
    ASSERT_TRUE(rtf.IncarcaRTF(FiseDeProba::FisaMaxima(GetParam())));
    const QTextDocument& doc = rtf.Document();
    int mutate = 0;
    for (std::int32_t inaltime = 1500; inaltime <= 15838; inaltime += 1433) {
        const std::vector<std::int32_t> inceputuri = Pagineaza(rtf, inaltime);
        const qreal inaltimePx = inaltime * 96 / 1440.0;
        for (std::size_t k = 0; k + 1 < inceputuri.size(); ++k) {
            const std::int32_t a = inceputuri[k];
            const std::int32_t b = inceputuri[k + 1];
            const QTextBlock urmator = doc.findBlock(b);
            const bool incapeaRandul = Y(doc, b) + Rand(doc, b).height() - Y(doc, a) <= inaltimePx + 1e-6;
            QTextBlock ultimul = doc.findBlock(b - 1);
            while (ultimul.text().trimmed().isEmpty()) ultimul = ultimul.previous();
            const bool legat = rtf.TineCuUrmatorul(ultimul.blockNumber());
            const bool inceputPagina = InceputulLegaturii(rtf, ultimul).position() <= a;
            SCOPED_TRACE(testing::Message() << "height " << inaltime << ", page " << k + 1);
            if (incapeaRandul) {  // moved back: to the start of a kept paragraph
                ++mutate;
                EXPECT_EQ(urmator.position(), b);
                EXPECT_TRUE(rtf.TineCuUrmatorul(urmator.blockNumber()));
            }
            EXPECT_TRUE(!legat || inceputPagina) << ultimul.text().left(40).toStdString();
        }
    }
    EXPECT_GT(mutate, 10);
}

INSTANTIATE_TEST_SUITE_P(LungimiText, PaginiCuParagrafeTinute, testing::Values(40, 500));

TEST(ControlRTF, IncarcareEsuataPastreazaContinutul) {
    ControlRTF rtf;
    ASSERT_TRUE(rtf.IncarcaRTF("{\\rtf1 vechi}"));
    QTemporaryDir dir;
    QString motiv;
    EXPECT_FALSE(rtf.IncarcaFisier(dir.filePath(QStringLiteral("lipsa.rtf")), &motiv));
    EXPECT_TRUE(motiv.contains(QStringLiteral("lipsa.rtf")));
    QFile text(dir.filePath(QStringLiteral("text.rtf")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("doar text");
    text.close();
    EXPECT_FALSE(rtf.IncarcaFisier(text.fileName(), &motiv));
    EXPECT_TRUE(motiv.contains(QStringLiteral("RTF")));
    EXPECT_EQ(rtf.Text(), QStringLiteral("vechi"));
}

}  // namespace
