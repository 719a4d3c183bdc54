#include "core/FisierDate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Erori.h"
#include "core/Numere16.h"
#include "core/Text1252.h"

// Size of the block the reader takes from the file at a time (the fuzz build makes it tiny
// so that fields straddle blocks).
#ifndef TALVENOR_BLOC_CITIRE
#define TALVENOR_BLOC_CITIRE 32768
#endif

namespace FisierDate {

namespace {

// Unscrambles one text into the fixed 500-byte work buffer. offset is the position of the
// character in the file (-1 when the text does not come from a file).
class Decodor {
public:
    void Incepe(std::int16_t shift) {
        shift_ = shift;
        lungime_ = 0;
    }

    void Adauga(unsigned char c, std::int64_t offset) {
        const int suma = c + shift_;
        if (suma < 0 || suma > 255) {
            throw EroareRulare(Erori::Overflow, "caracter care nu se poate decodifica", offset);
        }
        if (lungime_ >= LungimeMaximaText) {
            throw EroareRulare(Erori::IndiceInAfaraLimitelor, "text mai lung de 500 de caractere", offset);
        }
        buffer_[lungime_++] = static_cast<char>(suma);
    }

    void Adauga(const unsigned char* p, std::size_t n, std::int64_t offset) {
        if (static_cast<std::size_t>(lungime_) + n <= static_cast<std::size_t>(LungimeMaximaText)) {
            // Fast path: the whole run fits and every byte decodes.
            bool inDomeniu = true;
            for (std::size_t i = 0; i < n; ++i) inDomeniu &= static_cast<unsigned>(p[i] + shift_) <= 255u;
            if (inDomeniu) {
                for (std::size_t i = 0; i < n; ++i) buffer_[lungime_ + i] = static_cast<char>(p[i] + shift_);
                lungime_ += static_cast<int>(n);
                return;
            }
        }
        for (std::size_t i = 0; i < n; ++i) Adauga(p[i], offset < 0 ? -1 : offset + static_cast<std::int64_t>(i));
    }

    std::string_view Text() const { return {buffer_, static_cast<std::size_t>(lungime_)}; }

private:
    std::int16_t shift_ = 0;
    int lungime_ = 0;
    char buffer_[LungimeMaximaText];
};

// An integer field read character by character: optional minus sign, decimal digits,
// spaces at the end. The value saturates so that a long run of digits cannot wrap.
class NumarCitit {
public:
    bool Adauga(char c) {  // false: not a number
        if (c == ' ') {
            if (cifre_ || minus_) spatiiFinale_ = true;
            return true;
        }
        if (spatiiFinale_) return false;
        if (c == '-' && !minus_ && !cifre_) {
            minus_ = true;
            return true;
        }
        if (c < '0' || c > '9') return false;
        cifre_ = true;
        valoare_ = valoare_ * 10 + (c - '0');
        if (valoare_ > 100000) valoare_ = 100000;
        return true;
    }
    bool Valid() const { return cifre_ || !minus_; }
    long long Valoare() const { return minus_ ? -valoare_ : valoare_; }

private:
    bool minus_ = false;
    bool cifre_ = false;
    bool spatiiFinale_ = false;
    long long valoare_ = 0;
};

// The data file, read sequentially field by field through a fixed block buffer.
class CititorFisier {
public:
    explicit CititorFisier(const std::string& path) {
        errno = 0;
        fisier_ = std::fopen(path.c_str(), "rb");
        if (!fisier_) {
            // A path that leads nowhere is a missing file; any other refusal is an access error.
            const bool lipseste = path.empty() || Erori::DinErrno(errno) == Erori::CaleNegasita;
            throw EroareRulare(lipseste ? Erori::FisierNegasit : Erori::EroareAccesCale, path);
        }
        std::setvbuf(fisier_, nullptr, _IONBF, 0);
    }
    ~CititorFisier() { std::fclose(fisier_); }
    CititorFisier(const CititorFisier&) = delete;
    CititorFisier& operator=(const CititorFisier&) = delete;

    std::int64_t Pozitie() const { return baza_ + static_cast<std::int64_t>(pos_); }

    bool LaSfarsit() { return pos_ == lungime_ && !Umple(); }

    // A text field, unscrambled with shift; the view lives until the next text field.
    std::string_view CitesteText(std::int16_t shift) {
        IncepeCamp();
        decodor_.Incepe(shift);
        if (Priveste() == '"') {
            ++pos_;
            CitesteIntreGhilimele();
            SariPanaLaSeparator();
        } else {
            CitesteFaraGhilimele();
        }
        ConsumaSeparator();
        return decodor_.Text();
    }

    std::int16_t CitesteIntreg() {
        IncepeCamp();
        const std::int64_t inceput = Pozitie();
        NumarCitit numar;
        bool valid = true;
        for (int c = Priveste(); c >= 0 && !EsteSeparator(c); c = Priveste()) {
            valid = numar.Adauga(static_cast<char>(c)) && valid;
            ++pos_;
        }
        if (!valid || !numar.Valid()) {
            throw EroareRulare(Erori::TipIncompatibil, "se astepta un numar", inceput);
        }
        ConsumaSeparator();
        const long long valoare = numar.Valoare();
        if (valoare < INT16_MIN || valoare > INT16_MAX) {
            throw EroareRulare(Erori::Overflow, "numar in afara domeniului -32768..32767", inceput);
        }
        return static_cast<std::int16_t>(valoare);
    }

private:
    static bool EsteSeparator(int c) { return c == ',' || c == '\r' || c == '\n'; }

    bool Umple() {
        baza_ += static_cast<std::int64_t>(lungime_);
        pos_ = 0;
        lungime_ = std::fread(bloc_, 1, sizeof bloc_, fisier_);
        if (lungime_ == 0 && std::ferror(fisier_)) {
            throw EroareRulare(Erori::EroareAccesCale, "eroare la citirea fisierului", baza_);
        }
        return lungime_ > 0;
    }

    // The next byte, or -1 at the end of the file.
    int Priveste() { return (pos_ < lungime_ || Umple()) ? bloc_[pos_] : -1; }

    // A field cannot start at the end of the file; spaces before it are skipped.
    void IncepeCamp() {
        if (LaSfarsit()) throw EroareRulare(Erori::SfarsitDeFisier, {}, Pozitie());
        while (Priveste() == ' ') ++pos_;
    }

    // A comma, or a line end (CR LF, a lone CR or a lone LF), or nothing at the end of the file.
    void ConsumaSeparator() {
        const int c = Priveste();
        if (c == ',' || c == '\n') {
            ++pos_;
        } else if (c == '\r') {
            ++pos_;
            if (Priveste() == '\n') ++pos_;
        }
    }

    void SariPanaLaSeparator() {
        for (int c = Priveste(); c >= 0 && !EsteSeparator(c); c = Priveste()) ++pos_;
    }

    void CitesteIntreGhilimele() {
        for (;;) {
            if (pos_ == lungime_ && !Umple()) {
                throw EroareRulare(Erori::SfarsitDeFisier, "text fara ghilimele de inchidere", Pozitie());
            }
            const unsigned char* inceput = bloc_ + pos_;
            const std::size_t ramas = lungime_ - pos_;
            const void* ghilimele = std::memchr(inceput, '"', ramas);
            const std::size_t n =
                ghilimele ? static_cast<std::size_t>(static_cast<const unsigned char*>(ghilimele) - inceput) : ramas;
            decodor_.Adauga(inceput, n, Pozitie());
            pos_ += n;
            if (ghilimele) {
                ++pos_;
                return;
            }
        }
    }

    // Runs up to the next separator; spaces at its end are not part of the text.
    void CitesteFaraGhilimele() {
        std::int64_t spatii = 0;
        std::int64_t inceputSpatii = 0;
        for (int c = Priveste(); c >= 0 && !EsteSeparator(c); c = Priveste()) {
            if (c == ' ') {
                if (spatii++ == 0) inceputSpatii = Pozitie();
            } else {
                for (std::int64_t i = 0; i < spatii; ++i) decodor_.Adauga(' ', inceputSpatii + i);
                spatii = 0;
                decodor_.Adauga(static_cast<unsigned char>(c), Pozitie());
            }
            ++pos_;
        }
    }

    std::FILE* fisier_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t lungime_ = 0;
    std::int64_t baza_ = 0;
    Decodor decodor_;
    unsigned char bloc_[TALVENOR_BLOC_CITIRE];
};

template <typename T, std::size_t N>
T& Slot(TablouFix<T, N>& tablou, long long index, const char* ce, const CititorFisier& fisier) {
    if (index < 0 || index >= static_cast<long long>(N)) {
        throw EroareRulare(Erori::IndiceInAfaraLimitelor,
                           std::string("prea multe ") + ce + " (cel mult " + std::to_string(N) + ")", fisier.Pozitie());
    }
    return tablou[index];
}

void Atribuie(std::string& destinatie, std::string_view octeti1252) {
    destinatie.clear();
    Text1252::AdaugaUtf8(destinatie, octeti1252);
}

// Empties every slot, keeping the memory of the texts.
void GolesteSectiuni(TablouFix<TipulSectiune, NrMaximSectiuni>& sectiuni) {
    for (TipulSectiune& s : sectiuni) {
        s.NrIntrebari = 0;
        s.Titlu.clear();
        for (TipulIntrebare& q : s.Intrebari) {
            q.VariantaAleasa = 0;
            q.Text.clear();
            q.NrVariante = 0;
            for (TipulVarianta& v : q.Variante) {
                v.Text.clear();
                v.Punctaj = 0;
            }
        }
        s.Punctaj = 0;
        s.PunctajMaxim = 0;
        s.Procent = 0.0f;
    }
}

void CitesteIntrebare(CititorFisier& fisier, TipulIntrebare& q) {
    q.NrVariante = fisier.CitesteIntreg();
    for (std::int16_t v = 0; v < q.NrVariante; ++v) {
        const std::string_view text = fisier.CitesteText(DeplasareVarianta);
        TipulVarianta& varianta = Slot(q.Variante, v, "variante", fisier);
        Atribuie(varianta.Text, text);
        varianta.Punctaj = fisier.CitesteIntreg();
    }
}

void CitesteSectiune(CititorFisier& fisier, TipulSectiune& s) {
    s.NrIntrebari = fisier.CitesteIntreg();
    for (std::int16_t j = 0; j < s.NrIntrebari; ++j) {
        const std::string_view text = fisier.CitesteText(DeplasareIntrebare);
        TipulIntrebare& q = Slot(s.Intrebari, j, "intrebari", fisier);
        Atribuie(q.Text, text);
        CitesteIntrebare(fisier, q);
    }
}

}  // namespace

void CitesteIntrebari(const std::string& path, TipulGrila& grila) {
    grila.NrSectiuni = 0;
    CititorFisier fisier(path);
    GolesteSectiuni(grila.Sectiuni);
    std::int16_t k = 0;
    while (!fisier.LaSfarsit()) {
        const std::string_view titlu = fisier.CitesteText(DeplasareTitlu);
        TipulSectiune& s = Slot(grila.Sectiuni, k, "sectiuni", fisier);
        Atribuie(s.Titlu, titlu);
        CitesteSectiune(fisier, s);
        k = Numere16::Aduna(k, 1);
    }
    grila.NrSectiuni = k;
}

TipulGrila CitesteIntrebari(const std::string& path) {
    TipulGrila grila;
    CitesteIntrebari(path, grila);
    return grila;
}

std::string DecodificaText(std::string_view text, std::int16_t shift) {
    Decodor decodor;
    decodor.Incepe(shift);
    decodor.Adauga(reinterpret_cast<const unsigned char*>(text.data()), text.size(), -1);
    return std::string(decodor.Text());
}

std::optional<std::string> CodificaText(std::string_view octeti1252, std::int16_t shift, std::size_t* pozitieEroare) {
    std::string stocat(octeti1252.size(), '\0');
    for (std::size_t i = 0; i < octeti1252.size(); ++i) {
        const int octet = static_cast<unsigned char>(octeti1252[i]) - shift;
        if (i >= static_cast<std::size_t>(LungimeMaximaText) || octet < 0 || octet > 255) {
            if (pozitieEroare) *pozitieEroare = i;
            return std::nullopt;
        }
        stocat[i] = static_cast<char>(octet);
    }
    return stocat;
}

}  // namespace FisierDate
