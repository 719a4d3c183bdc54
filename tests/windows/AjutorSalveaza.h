// Support for the saving tests: a temporary home and configuration folder, a completed
// sheet, the save dialog opened as the program opens it, and what the message box shows.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

class frmSalveaza;

// Texts in failure messages as they read.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class MediuSalvare : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Acasa() const;
    QString Configurare() const;
    QString FisierIni() const;
    // Creates a folder under the home folder (parents too) and returns its path.
    QString Folder(const QString& relativ) const;

    // The save dialog opened through the program's hook and activated.
    frmSalveaza& DeschideDialogul();
    // Opens the list entry whose path is cale (a double click on it).
    static void DeschideIntrarea(frmSalveaza& dialog, const QString& cale);
    static void ApasaSalveaza(frmSalveaza& dialog);
    // Answers the question about replacing an existing file; fails when it was not asked.
    static void RaspundeLaInlocuire(bool da);

    // The message box's caption and message; empty texts when it is not open.
    static QString CaptionMesaj();
    static QString TextMesaj();

    static QByteArray Citeste(const QString& cale);
    static void Scrie(const QString& cale, const QByteArray& continut);

    // Lets queued events (activations, deferred deletes) run.
    static void Proceseaza();

private:
    QTemporaryDir radacina_;
    QByteArray homeVechi_;
    QByteArray configVechi_;
};
