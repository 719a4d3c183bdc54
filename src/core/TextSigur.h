// Text that came from outside the program (a person record, a grid's titles and questions, as a
// register or a colleague's computer gives them) made safe to write into a file or onto a
// terminal: control characters and the marks that reverse the direction of text are replaced
// by U+FFFD, so that they can neither move a terminal's cursor, split a CSV row nor show a name
// backwards, and the reader still sees that something was there.
//
// Replaced: C0 controls (U+0000..U+001F), DEL, C1 controls (U+0080..U+009F), the bidirectional
// embeddings, overrides and isolates (U+202A..U+202E, U+2066..U+2069), the direction marks
// U+200E, U+200F, U+061C, and every byte that is not part of valid UTF-8 (a stray 0x9B is a
// terminal's CSI). Every writer of such text takes it through here.
#pragma once

#include <string>
#include <string_view>

namespace TextSigur {

// The substitute, U+FFFD in UTF-8.
inline constexpr std::string_view Inlocuitor = "\xEF\xBF\xBD";

// Line breaks: replaced, or kept (an RTF reader skips CR and LF in text, so a document may keep
// an address typed on two lines as it always did).
enum class Randuri { Inlocuite, Pastrate };

// Whether the text has nothing to replace (a pass over the bytes; most texts are plain ASCII).
bool EsteSigur(std::string_view utf8, Randuri randuri = Randuri::Inlocuite);

// Appends the text with every such character replaced.
void Adauga(std::string& out, std::string_view utf8, Randuri randuri = Randuri::Inlocuite);

std::string Curata(std::string_view utf8, Randuri randuri = Randuri::Inlocuite);

}  // namespace TextSigur
