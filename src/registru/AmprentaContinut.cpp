/*
 * Hashes a version's content: each person field in CampuriPersoana's order followed by 0x1F, then
 * the answers, 0x1F and the results, through AmprentaSha256::Octeti.
 */
#include "registru/AmprentaContinut.h"

#include "registru/AmprentaSha256.h"
#include "registru/ColoaneVersiune.h"

namespace AmprentaContinut {

std::string Versiune(const TipulDatePersoana& persoana, const std::string& raspunsuri, const std::string& rezultate) {
    std::string text;
    for (const ColoaneVersiune::CampPersoana& c : ColoaneVersiune::CampuriPersoana) {
        text += persoana.*c.camp;
        text += '\x1f';
    }
    text += raspunsuri;
    text += '\x1f';
    text += rezultate;
    return AmprentaSha256::Octeti(text);
}

}  // namespace AmprentaContinut
