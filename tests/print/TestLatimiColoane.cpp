// The columns of a printed table of figures: every heading's words fit their column whole,
// whatever share the column was given, and the table keeps its width.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <numeric>

#include "print/DesenRaport.h"

namespace {

TEST(LatimiColoane, CuvinteleCapuluiIncapIntregi) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.5);
    font.setBold(true);
    const QFontMetricsF cap(font);
    const RaportCifre::Tabel tabele[] = {
        {{"Persoana", "Sectiunea", "Inainte", "Acum", "Diferenta", "Evaluator"}, {}, {3, 3, 2, 2, 1, 2}},
        {{"Sectiunea", "Numar", "Media", "Minim", "Q1", "Mediana", "Q3", "Maxim", "Atipice"},
         {},
         {9, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{"Luna", "Evaluari", "Complete", "Persoane evaluate"}, {}, {}},
    };
    const double latime = 650, spatiu = 4;
    for (const RaportCifre::Tabel& t : tabele) {
        const std::vector<double> latimi = DesenRaport::LatimiColoane(t, latime, cap, spatiu);
        ASSERT_EQ(latimi.size(), t.Cap.size());
        EXPECT_NEAR(std::accumulate(latimi.begin(), latimi.end(), 0.0), latime, 0.5) << t.Cap[0];
        for (std::size_t i = 0; i < t.Cap.size(); ++i)
            for (const QString& cuvant : QString::fromStdString(t.Cap[i]).split(QLatin1Char(' ')))
                EXPECT_GE(latimi[i] - 2 * spatiu, cap.horizontalAdvance(cuvant)) << t.Cap[i];
    }
}

}  // namespace
