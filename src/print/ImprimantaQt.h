// The printer of the print routine on a QPrinter: the system's default printer (through
// CUPS) or a PDF file.
#pragma once

#include <memory>

#include <QPainter>
#include <QString>

#include "print/Imprimare.h"

class QPrinter;

class ImprimantaQt : public Imprimanta {
public:
    // The system's default printer; throws EroareImprimare when there is none.
    static std::unique_ptr<ImprimantaQt> Implicita();
    // A PDF file of A4 pages whose printable area is the whole paper.
    static std::unique_ptr<ImprimantaQt> FisierPdf(const QString& cale);
    // The default printer's name; empty when there is none.
    static QString NumeImplicita();

    ~ImprimantaQt() override;

    QString NumeDispozitiv() const override;
    void TitluLucrare(const QString& titlu) override;
    void Tipareste(const QString& text) override;
    void ScalaInTwips() override {}
    QPainter* Context() override;
    int DecalajFizicX() const override;
    int DecalajFizicY() const override;
    float PixeliInTwipsX(float pixeli) const override;
    float PixeliInTwipsY(float pixeli) const override;
    std::int32_t Latime() const override;
    std::int32_t Inaltime() const override;
    float LatimeScala() const override;
    float InaltimeScala() const override;
    void PaginaNoua() override;
    void SfarsitDocument() override;
    void Abandoneaza() noexcept override;

private:
    ImprimantaQt(std::unique_ptr<QPrinter> printer, QString nume);
    void PornesteLucrarea();

    std::unique_ptr<QPrinter> printer_;
    QString nume_;
    QPainter pictor_;
    qreal y_ = 0;  // where the next text output goes on the page
};
