// A printer for tests: records every call, and draws each page into an image of the
// printable area at a chosen resolution.
#pragma once

#include <QImage>
#include <QPainter>
#include <optional>
#include <string>
#include <vector>

#include "print/Imprimare.h"

struct ConfiguratieImprimanta {
    int dpi = 96;
    std::int32_t latimeTwips = 11906;  // A4
    std::int32_t inaltimeTwips = 16838;
    int decalajX = 0;  // device pixels from the paper's edge to the printable area
    int decalajY = 0;
    // Fail (throw EroareImprimare) on the n-th PaginaNoua, counting from 1.
    std::optional<int> esecLaPaginaNoua;
};

class ImprimantaInregistrare : public Imprimanta {
public:
    explicit ImprimantaInregistrare(ConfiguratieImprimanta c = {});
    ~ImprimantaInregistrare() override;

    QString NumeDispozitiv() const override { return QStringLiteral("Imprimanta de test"); }
    void TitluLucrare(const QString& titlu) override { titlu_ = titlu; }
    const QString& Titlu() const { return titlu_; }
    void Tipareste(const QString& text) override;
    void ScalaInTwips() override;
    QPainter* Context() override;
    int DecalajFizicX() const override { return c_.decalajX; }
    int DecalajFizicY() const override { return c_.decalajY; }
    float PixeliInTwipsX(float pixeli) const override { return pixeli * 1440.0f / c_.dpi; }
    float PixeliInTwipsY(float pixeli) const override { return pixeli * 1440.0f / c_.dpi; }
    std::int32_t Latime() const override { return c_.latimeTwips; }
    std::int32_t Inaltime() const override { return c_.inaltimeTwips; }
    float LatimeScala() const override;
    float InaltimeScala() const override;
    void PaginaNoua() override;
    void SfarsitDocument() override;
    void Abandoneaza() noexcept override;

    // "Tipareste ' '", "ScalaInTwips", "PaginaNoua", "SfarsitDocument", "Abandoneaza".
    const std::vector<std::string>& Apeluri() const { return apeluri_; }
    int Numara(const std::string& apel) const;
    // The finished pages (the printable area of each).
    const std::vector<QImage>& Pagini() const { return pagini_; }

private:
    void IncepePagina();
    void TerminaPagina();

    ConfiguratieImprimanta c_;
    std::vector<std::string> apeluri_;
    std::vector<QImage> pagini_;
    QImage pagina_;
    QPainter pictor_;
    bool lucrareDeschisa_ = false;
    int paginiNoi_ = 0;
    QString titlu_;
};
