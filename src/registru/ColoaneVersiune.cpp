#include "registru/ColoaneVersiune.h"

#include "registru/PliereText.h"

namespace ColoaneVersiune {

std::vector<const char*> Nume(Parte parte) {
    std::vector<const char*> nume;
    if (parte == Parte::Toate) nume = {"evaluare", "versiune", "curenta", "stare", "inceputa", "modificata"};
    for (const CampPersoana& c : CampuriPersoana) nume.push_back(c.coloana);
    if (parte == Parte::Persoana) return nume;
    nume.insert(nume.end(), {"cheie_nume", "cheie_prenume", "cheie_cautare"});
    if (parte == Parte::PersoanaSiChei) return nume;
    nume.insert(nume.end(), {"raspunsuri", "rezultate"});
    return nume;
}

std::string Lista(Parte parte, const char* inainte, const char* dupa) {
    std::string lista;
    for (const char* coloana : Nume(parte)) {
        if (!lista.empty()) lista += ", ";
        ((lista += inainte) += coloana) += dupa;
    }
    return lista;
}

std::string Semne(Parte parte) {
    std::string semne;
    for (std::size_t i = 0, n = Nume(parte).size(); i < n; ++i) semne += i == 0 ? "?" : ", ?";
    return semne;
}

std::string CheiePersoana(const TipulDatePersoana& p) {
    return PliereText::Pliaza(p.Nume) + '\x1f' + PliereText::Pliaza(p.Prenume);
}

namespace {

// The sheet's date (d.M.yyyy, day and month of one or two digits) as yyyymmdd; '' for a text
// that is no such date. Only functions both engines have (no regular expressions, no
// instr/strpos): p is the first dot's position, the year the last four characters, the month
// what lies between.
std::string CheieData(const std::string& tabel) {
    const std::string t = "trim(" + tabel + "data_evaluarii)";
    const std::string p = "(CASE WHEN substr(" + t + ", 2, 1) = '.' THEN 2 ELSE 3 END)";
    const std::string luna = "substr(" + t + ", " + p + " + 1, length(" + t + ") - 5 - " + p + ")";
    return "(CASE WHEN length(" + t + ") BETWEEN 8 AND 10 AND ltrim(replace(" + t +
           ", '.', ''), '0123456789') = '' AND length(" + t + ") - length(replace(" + t +
           ", '.', '')) = 2 AND substr(" + t + ", length(" + t + ") - 4, 1) = '.' AND substr(" + t + ", " + p +
           ", 1) = '.' AND length(" + t + ") - 5 - " + p + " BETWEEN 1 AND 2 THEN substr(" + t + ", length(" + t +
           ") - 3) || (CASE WHEN length(" + luna + ") = 1 THEN '0' ELSE '' END) || " + luna + " || (CASE WHEN " + p +
           " = 2 THEN '0' ELSE '' END) || substr(" + t + ", 1, " + p + " - 1) ELSE '' END)";
}

}  // namespace

std::string CheieZi(const std::string& tabel) {
    const std::string data = CheieData(tabel);
    const std::string inceputa = tabel + "inceputa";
    return "(CASE WHEN " + data + " <> '' THEN " + data + " ELSE substr(" + inceputa + ", 1, 4) || substr(" +
           inceputa + ", 6, 2) || substr(" + inceputa + ", 9, 2) END)";
}

}  // namespace ColoaneVersiune
