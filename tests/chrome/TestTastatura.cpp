// The reading order Tab follows: lines top to bottom, left to right on a line, the close
// button last; controls of no size (a list on a hidden tab) take their place without
// stopping the walk.
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include "chrome/Tastatura.h"

namespace {

TEST(Tastatura, OrdineaCitiriiCuControaleFaraInaltime) {
    QWidget fereastra;
    fereastra.resize(400, 300);
    struct Control {
        QRect loc;
        const char* nume;
    };
    const Control controale[] = {
        {QRect(200, 10, 100, 20), "dreapta-sus"}, {QRect(10, 12, 100, 20), "stanga-sus"},
        {QRect(10, 100, 0, 0), "fara-marime"},   {QRect(10, 200, 100, 0), "fara-inaltime"},
        {QRect(150, 205, 50, 20), "jos"},
    };
    for (const Control& c : controale) {
        auto* camp = new QLineEdit(&fereastra);
        camp->setObjectName(QString::fromLatin1(c.nume));
        camp->setGeometry(c.loc);
    }
    QStringList ordine;
    for (QWidget* w : Tastatura::ControaleInOrdine(&fereastra)) ordine << w->objectName();
    EXPECT_EQ(ordine, (QStringList{"stanga-sus", "dreapta-sus", "fara-marime", "fara-inaltime", "jos"}));
}

}  // namespace
