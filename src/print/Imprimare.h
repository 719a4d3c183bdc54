// Printing the rich-text control's content on a printer, page by page, with fixed margins.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <QString>

#include "print/ControlRTF.h"
#include "print/SubsolPagina.h"

class QPainter;

// A printer failure, with its cause in Romanian for the message box.
class EroareImprimare : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer as the print routine sees it. Lengths are in twips unless named in pixels.
// Any operation may throw EroareImprimare.
class Imprimanta {
public:
    virtual ~Imprimanta() = default;

    virtual QString NumeDispozitiv() const = 0;
    // The job's title as the print queue (or a PDF printer naming its file) shows it; set
    // before the first output. A printer without job titles ignores it.
    virtual void TitluLucrare(const QString& titlu) { (void)titlu; }
    // Writes the text and a line end at the current position. The first output opens the
    // job and its first page; the first output after PaginaNoua begins that page.
    virtual void Tipareste(const QString& text) = 0;
    // From now on the printer's scale is twips.
    virtual void ScalaInTwips() = 0;
    // The device of the page in progress; ask again after every new page.
    virtual QPainter* Context() = 0;
    // Distance in device pixels from the paper's left / top edge to the printable area.
    virtual int DecalajFizicX() const = 0;
    virtual int DecalajFizicY() const = 0;
    // A horizontal / vertical length in device pixels, in twips.
    virtual float PixeliInTwipsX(float pixeli) const = 0;
    virtual float PixeliInTwipsY(float pixeli) const = 0;
    // The paper.
    virtual std::int32_t Latime() const = 0;
    virtual std::int32_t Inaltime() const = 0;
    // The printable area in the current scale.
    virtual float LatimeScala() const = 0;
    virtual float InaltimeScala() const = 0;
    virtual void PaginaNoua() = 0;
    // Ends the job and sends it to the printer.
    virtual void SfarsitDocument() = 0;
    // Drops a job that failed half way; never throws.
    virtual void Abandoneaza() noexcept = 0;
};

namespace Imprimare {

// The sheet's margins from the paper's edges, in twips.
constexpr std::int32_t MargineStanga = 1000;
constexpr std::int32_t MargineSus = 500;
constexpr std::int32_t MargineDreapta = 500;
constexpr std::int32_t MargineJos = 500;

// The drawing rectangle for the margins on a printer whose printable area starts at the
// given offsets (twips) on paper of the given size.
DreptunghiTwips DreptunghiDesen(std::int32_t stanga, std::int32_t sus, std::int32_t dreapta, std::int32_t jos,
                                std::int32_t decalajStanga, std::int32_t decalajSus, std::int32_t latime,
                                std::int32_t inaltime);

// Prints the whole content of rtf on the printer. The pages are laid out first, each from
// the first character the previous page could not hold, so that every page's foot can say
// "Pagina k din n" (and, given a sheet, whose it is: see SubsolPagina); then one page call
// draws each page. Throws EroareImprimare when the printer fails (the job is then dropped)
// and when a page cannot hold even one line (the pages up to that one are sent first).
void TiparesteRTF(Imprimanta& imprimanta, ControlRTF& rtf, std::int32_t stanga, std::int32_t sus, std::int32_t dreapta,
                  std::int32_t jos, const std::optional<SubsolPagina>& subsol = std::nullopt);

// The same on the system's default printer.
void TiparesteRTF(ControlRTF& rtf, std::int32_t stanga, std::int32_t sus, std::int32_t dreapta, std::int32_t jos,
                  const std::optional<SubsolPagina>& subsol = std::nullopt);

}  // namespace Imprimare
