// The fixture of the window tests: a test grid in a temporary program folder, the
// start-up with its tick triggered directly, and helpers that click and type like a user.
#pragma once

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "GrilaDeTest.h"
#include "chrome/ButonImagine.h"
#include "windows/Ferestre.h"
#include "windows/frmEvolutie.h"

class frmDate;
class frmMain;
class frmTest;
class frmIB;
class frmMB;

class FixturaFerestre : public ::testing::Test {
public:
    // Lets Qt deliver what is pending, destruction of closed windows included.
    static void Proceseaza();
    // The widget with the focus once what is pending was delivered.
    static QWidget* Focus();

protected:
    FixturaFerestre();
    ~FixturaFerestre() override;

    // Writes the grid into the program folder, runs Main and the splash's first tick.
    void Porneste(const std::vector<GrilaDeTest::Sectiune>& grila = GrilaDeTest::Standard());
    // Main only; CaleAplicatie then points at the temporary program folder.
    void PornesteFaraTick();
    std::string Folder() const;

    static void Apasa(ButonImagine* buton);

    // Fills every person field and confirms.
    void ConfirmaDate();
    // Answers section s with the given variant indices, then goes on to its results.
    void Raspunde(int s, const std::vector<int>& variante);
    // Completes every loaded section with its first variants, results page closed.
    void CompleteazaToate();

    // One assessment of eight sections A to H: titles "A. <titlu> A"..., percentages 0, 10, ... 70
    // and a profile of 0, 5, ... 35.
    static DateEvolutie EvolutieOptSectiuni(const QString& titlu);

    static frmDate& Date();
    static frmMain& Principala();
    static frmTest& Test();
    static frmIB& IB();
    static frmMB& MB();

    // Turns the program's register on or off for the next start (off by default), with the
    // team register of the connection string given (none by default).
    void FolosesteRegistrul(bool da, const std::string& echipa = {});

    QTemporaryDir dir_;
    QByteArray dateVechi_;
    QByteArray configVeche_;
    QByteArray echipaVeche_;
};
