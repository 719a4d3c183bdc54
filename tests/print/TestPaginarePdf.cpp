// Whole sheets printed into PDF files and read back page by page with pdftotext (poppler):
// every page ends with its own foot line, no page ends with a question or a section title
// cut off from what follows it, and the pages together hold the sheet's text exactly once.
//
// The sheets: the largest one, and the shipped grid completed with tests/print/raspunsuri.json
// (an RTF file made by grila fisa, whose path comes as --fisa-grila=PATH).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "FiseDeProba.h"
#include "print/ControlRTF.h"
#include "print/ImprimantaQt.h"
#include "print/Imprimare.h"

namespace {

QString& CaleFisaGrila() {
    static QString cale;
    return cale;
}

// Remembers where each page the print routine draws begins and ends.
class ControlPagini : public ControlRTF {
public:
    std::int32_t FormateazaInterval(bool randeaza, const FormatareInterval* fr) override {
        const std::int32_t urmator = ControlRTF::FormateazaInterval(randeaza, fr);
        if (randeaza && fr) pagini.emplace_back(fr->chrg.cpMin, urmator);
        return urmator;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> pagini;
};

QString Spatii(const QString& text) { return text.simplified(); }

QStringList Cuvinte(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The text of each page, as pdftotext reads it (pages end with a form feed).
QStringList TextPagini(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(120000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed (poppler-utils)";
        return {};
    }
    QStringList pagini = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pagini.isEmpty() && Spatii(pagini.back()).isEmpty()) pagini.removeLast();
    return pagini;
}

struct CazFisa {
    const char* nume;
    std::string (*rtf)();
};

std::string FisaMaxima() { return FiseDeProba::FisaMaxima(500); }

std::string FisaGrila() {
    QFile f(CaleFisaGrila());
    if (CaleFisaGrila().isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

class FisaTiparita : public testing::TestWithParam<CazFisa> {
protected:
    void SetUp() override {
        const std::string rtf = GetParam().rtf();
        if (rtf.empty()) GTEST_SKIP() << "no sheet of the shipped grid (--fisa-grila=PATH)";
        ASSERT_TRUE(rtf_.IncarcaRTF(rtf));
        subsol_ = Imprimare::SubsolDinText(rtf_.Text());
        ASSERT_TRUE(subsol_);
        const QString pdf = dir_.filePath(QStringLiteral("fisa.pdf"));
        {
            const auto imprimanta = ImprimantaQt::FisierPdf(pdf);
            Imprimare::TiparesteRTF(*imprimanta, rtf_, Imprimare::MargineStanga, Imprimare::MargineSus,
                                    Imprimare::MargineDreapta, Imprimare::MargineJos, subsol_);
        }
        pagini_ = TextPagini(pdf);
        ASSERT_EQ(pagini_.size(), static_cast<qsizetype>(rtf_.pagini.size()));
        ASSERT_GT(pagini_.size(), 1);
    }

    QString LiniaPaginii(int k) const {
        const int n = static_cast<int>(pagini_.size());
        const QString numar = QStringLiteral("Pagina %1 din %2").arg(k).arg(n);
        if (k == 1) return numar;
        return subsol_->titlu + QStringLiteral(" - Data completarii: ") + subsol_->data + QLatin1Char(' ') + numar;
    }

    QTemporaryDir dir_;
    ControlPagini rtf_;
    std::optional<Imprimare::SubsolPagina> subsol_;
    QStringList pagini_;
};

TEST_P(FisaTiparita, FiecarePaginaSeIncheieCuLiniaEi) {
    EXPECT_TRUE(subsol_->titlu.startsWith(QStringLiteral("FISA Popescu"))) << subsol_->titlu.toStdString();
    EXPECT_TRUE(subsol_->titlu.endsWith(QStringLiteral(" Ion"))) << subsol_->titlu.toStdString();
    EXPECT_EQ(subsol_->data, QStringLiteral("12.03.2024"));
    for (int k = 1; k <= pagini_.size(); ++k) {
        const QString text = Spatii(pagini_[k - 1]);
        EXPECT_TRUE(text.endsWith(QLatin1Char(' ') + LiniaPaginii(k)))
            << "page " << k << " ends with: " << text.right(120).toStdString();
        // The foot line is there once, and only the first page lacks the sheet's name.
        EXPECT_EQ(text.count(QStringLiteral("Pagina ")), 1) << "page " << k;
    }
}

TEST_P(FisaTiparita, NiciOPaginaNuSeIncheieCuOIntrebareSauUnTitlu) {
    const QTextDocument& doc = rtf_.Document();
    int legate = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) legate += rtf_.TineCuUrmatorul(b.blockNumber());
    EXPECT_GT(legate, 8);  // every section title and every question with variants
    for (std::size_t k = 0; k + 1 < rtf_.pagini.size(); ++k) {
        const std::int32_t sfarsit = rtf_.pagini[k].second;
        QTextBlock b = doc.findBlock(sfarsit - 1);
        while (b.isValid() && b.text().trimmed().isEmpty()) b = b.previous();
        ASSERT_TRUE(b.isValid());
        EXPECT_FALSE(rtf_.TineCuUrmatorul(b.blockNumber()))
            << "page " << k + 1 << " ends with: " << b.text().trimmed().left(80).toStdString();
    }
}

TEST_P(FisaTiparita, PaginileTinTextulFiseiOSinguraData) {
    QStringList tiparit;
    for (int k = 1; k <= pagini_.size(); ++k) {
        QString text = Spatii(pagini_[k - 1]);
        text.chop(LiniaPaginii(k).size());
        tiparit += Cuvinte(text);
    }
    const QStringList fisa = Cuvinte(rtf_.Text());
    ASSERT_EQ(tiparit.size(), fisa.size());
    for (qsizetype i = 0; i < fisa.size(); ++i) {
        ASSERT_EQ(tiparit[i], fisa[i]) << "word " << i << " of " << fisa.size();
    }
    // And the pages follow each other with no gap and no overlap.
    for (std::size_t k = 1; k < rtf_.pagini.size(); ++k) EXPECT_EQ(rtf_.pagini[k].first, rtf_.pagini[k - 1].second);
    EXPECT_EQ(rtf_.pagini.back().second, rtf_.LungimeText());
}

INSTANTIATE_TEST_SUITE_P(Fise, FisaTiparita,
                         testing::Values(CazFisa{"Maxima", FisaMaxima}, CazFisa{"GrilaLivrata", FisaGrila}),
                         [](const testing::TestParamInfo<CazFisa>& i) { return std::string(i.param.nume); });

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const QString optiune = QStringLiteral("--fisa-grila=");
    for (const QString& a : QApplication::arguments()) {
        if (a.startsWith(optiune)) CaleFisaGrila() = a.mid(optiune.size());
    }
    return RUN_ALL_TESTS();
}
