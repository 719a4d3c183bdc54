// Windows-1252 <-> UTF-8. The five bytes that Windows-1252 leaves undefined (81, 8D, 8F,
// 90, 9D) map to the C1 control characters of the same value, so the mapping is a
// bijection on bytes and a decode/encode round trip keeps every byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Text1252 {

// The Unicode code point of a Windows-1252 byte.
char32_t CodUnicode(unsigned char octet);

// The Windows-1252 byte of a code point, if the code page holds it.
std::optional<unsigned char> Octet(char32_t cod);

// Appends the UTF-8 form of Windows-1252 bytes to out.
void AdaugaUtf8(std::string& out, std::string_view octeti1252);

// Decodes one code point from UTF-8 at pos (advancing pos). An invalid sequence yields
// U+FFFD and skips one byte.
char32_t UrmatorulCod(std::string_view utf8, std::size_t& pos);

// Windows-1252 bytes of a UTF-8 text, or nothing if a character is outside the code page;
// pozitieEroare then gets the index (in code points) of the first such character.
std::optional<std::string> DinUtf8(std::string_view utf8, std::size_t* pozitieEroare = nullptr);

// Appends the UTF-8 form of one code point.
void AdaugaCod(std::string& out, char32_t cod);

}  // namespace Text1252
