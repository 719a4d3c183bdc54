/*
 * Formats a left-out row as one user message, passed whole through TextSigur::Curata.
 */
#include "core/Evaluare.h"

#include "core/TextSigur.h"

std::string TextRandOmis(const RandOmis& omis) {
    std::string text = "Evaluarea " + omis.Id;
    if (!omis.Nume.empty()) text += " (" + omis.Nume + ")";
    return TextSigur::Curata(text + " a fost lasata deoparte: " + omis.Motiv + ".");
}
