// A rich-text control that records every page call. By default it renders through the real
// control; given a script it answers the page calls itself and claims a text of that length:
// the measuring calls and the drawing calls each get the script's answers in order, as the
// real control would answer both the same way.
#pragma once

#include <optional>
#include <vector>

#include "print/ControlRTF.h"

class ControlSpion : public ControlRTF {
public:
    struct Apel {
        bool randeaza = false;
        bool eliberare = false;  // the null record
        FormatareInterval fr;
        std::int32_t rezultat = 0;
    };

    // Answers the render calls in order with these positions, for a text of lungime chars.
    void Scenariu(std::int32_t lungime, std::vector<std::int32_t> rezultate) {
        lungime_ = lungime;
        rezultate_ = std::move(rezultate);
    }

    QString Text() const override { return lungime_ ? QString(*lungime_, QLatin1Char('x')) : ControlRTF::Text(); }

    std::int32_t FormateazaInterval(bool randeaza, const FormatareInterval* fr) override {
        Apel a;
        a.randeaza = randeaza;
        a.eliberare = fr == nullptr;
        if (fr) a.fr = *fr;
        if (lungime_ && fr) {
            std::size_t& urmator = randeaza ? urmatorRandare_ : urmatorMasura_;
            a.rezultat = urmator < rezultate_.size() ? rezultate_[urmator++] : *lungime_;
        } else {
            a.rezultat = ControlRTF::FormateazaInterval(randeaza, fr);
        }
        apeluri.push_back(a);
        return a.rezultat;
    }

    std::vector<Apel> apeluri;

private:
    std::optional<std::int32_t> lungime_;
    std::vector<std::int32_t> rezultate_;
    std::size_t urmatorMasura_ = 0;
    std::size_t urmatorRandare_ = 0;
};
