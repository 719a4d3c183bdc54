// The days of an assessment as texts give them: the sheet's date (d.M.yyyy), a register's moment
// (yyyy-mm-ddThh:mm:ss[.zzz]Z) and the ISO day (yyyy-mm-dd). The one reader of these shapes for
// the register, its office figures, its exports and its windows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace DataCalendar {

struct Data {
    int An = 0;
    int Luna = 0;
    int Ziua = 0;
};

// n digits of t from i on, as a number (i moves past them); -1 when one is missing or is not a
// digit.
int Cifre(std::string_view t, std::size_t& i, std::size_t n);

// Whether d is a day of the (proleptic Gregorian) calendar, of a year 1 .. 9999.
bool Valida(const Data& d);

// The sheet's date d.M.yyyy (day and month of one or two digits, ASCII spaces around it), not
// checked against the calendar; nothing for any other text.
std::optional<Data> DataFisei(std::string_view text);
// The day of a moment as the register writes it, yyyy-mm-ddThh:mm:ss[.zzz]Z; nothing for any
// other text or for a day or time that does not exist.
std::optional<Data> ZiuaMomentului(std::string_view moment);
// The yyyy-mm-dd a text starts with (digits where they belong; what follows is not read), not
// checked against the calendar.
std::optional<Data> InceputIso(std::string_view text);

// "yyyy-mm-dd".
std::string Iso(const Data& d);
// yyyymmdd as one number, whose order is the days' order, and back.
int Numar(const Data& d);
Data DinNumar(int yyyymmdd);

}  // namespace DataCalendar
