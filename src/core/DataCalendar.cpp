/*
 * Parses the date shapes by moving an index through a string_view with Cifre, Parte and Camp, each
 * returning -1 on a mismatch. Each reader accepts text only where the index ends as its shape
 * requires.
 */
#include "core/DataCalendar.h"

#include <cstdio>

namespace DataCalendar {

namespace {

// A number of one or two digits followed by sep (i moves past sep); -1 otherwise.
int Parte(std::string_view t, std::size_t& i, char sep) {
    // Two digits unless the next character is already the separator: "7.3.2021" gives day 7 from
    // one digit, "17.3.2021" reads two.
    const std::size_t n = i + 1 < t.size() && t[i + 1] != sep ? 2 : 1;
    const int valoare = Cifre(t, i, n);
    if (valoare < 0 || i >= t.size() || t[i] != sep) return -1;
    ++i;
    return valoare;
}

// n digits followed by dupa (i moves past dupa); -1 otherwise.
int Camp(std::string_view t, std::size_t& i, std::size_t n, char dupa) {
    const int valoare = Cifre(t, i, n);
    if (valoare < 0 || i >= t.size() || t[i] != dupa) return -1;
    ++i;
    return valoare;
}

bool Bisect(int an) { return (an % 4 == 0 && an % 100 != 0) || an % 400 == 0; }

}  // namespace

int Cifre(std::string_view t, std::size_t& i, std::size_t n) {
    int valoare = 0;
    for (std::size_t k = 0; k < n; ++k, ++i) {
        if (i >= t.size() || t[i] < '0' || t[i] > '9') return -1;
        valoare = valoare * 10 + (t[i] - '0');
    }
    return valoare;
}

bool Valida(const Data& d) {
    static constexpr int zile[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.An < 1 || d.An > 9999 || d.Luna < 1 || d.Luna > 12 || d.Ziua < 1) return false;
    // February gains a day in leap years: 29.2.2000 passes, while 29.2.1900 fails because 1900
    // divides by 100 but not 400.
    return d.Ziua <= zile[d.Luna - 1] + (d.Luna == 2 && Bisect(d.An) ? 1 : 0);
}

std::optional<Data> DataFisei(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // The check on i below rejects anything after the four-digit year, so "1.2.20211" fails.
    std::size_t i = 0;
    const int zi = Parte(text, i, '.'), luna = zi < 0 ? -1 : Parte(text, i, '.');
    const int an = luna < 0 ? -1 : Cifre(text, i, 4);
    if (an < 0 || i != text.size()) return std::nullopt;
    return Data{an, luna, zi};
}

std::optional<Data> ZiuaMomentului(std::string_view moment) {
    std::size_t i = 0;
    // Every field is read even after one fails; the check below rejects the moment if any is -1.
    const int an = Camp(moment, i, 4, '-'), luna = Camp(moment, i, 2, '-'), zi = Camp(moment, i, 2, 'T');
    const int ora = Camp(moment, i, 2, ':'), minut = Camp(moment, i, 2, ':');
    const int secunda = Cifre(moment, i, 2);
    if (an < 0 || luna < 0 || zi < 0 || ora < 0 || ora > 23 || minut < 0 || minut > 59 || secunda < 0 || secunda > 59)
        return std::nullopt;
    // A dot must be followed by exactly three digits, and then only "Z" may remain, so ".12Z"
    // fails.
    if (moment.substr(i, 1) == "." && Cifre(moment, ++i, 3) < 0) return std::nullopt;
    if (moment.substr(i) != "Z") return std::nullopt;
    const Data data{an, luna, zi};
    return Valida(data) ? std::optional<Data>(data) : std::nullopt;
}

std::optional<Data> InceputIso(std::string_view text) {
    std::size_t i = 0;
    // What follows the day is not checked, so "2021-03-04T10:00" yields 4 March 2021.
    const int an = Camp(text, i, 4, '-'), luna = an < 0 ? -1 : Camp(text, i, 2, '-');
    const int zi = luna < 0 ? -1 : Cifre(text, i, 2);
    if (zi < 0) return std::nullopt;
    return Data{an, luna, zi};
}

std::string Iso(const Data& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.An, d.Luna, d.Ziua);
    return text;
}

// For a valid day, month and day fit two digits each, so 2021-03-04 becomes 20210304.
int Numar(const Data& d) { return d.An * 10000 + d.Luna * 100 + d.Ziua; }

// The inverse of Numar: 20210304 splits into 2021, 3 and 4.
Data DinNumar(int yyyymmdd) { return {yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100}; }

}  // namespace DataCalendar
