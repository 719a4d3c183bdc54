// libFuzzer target: any bytes are read as an RTF document or refused, never a crash or a
// hang, and a document read holds only what the control can lay out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "print/CititorRTF.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const auto doc = CititorRTF::Citeste(in);
    if (!doc) return 0;
    std::size_t caractere = 0;
    for (const CititorRTF::Paragraf& p : doc->paragrafe) {
        for (const CititorRTF::Fragment& f : p.fragmente) {
            if (f.text.empty()) std::abort();
            for (char16_t c : f.text) {
                if (c < 0x20 && c != u'\t') std::abort();  // paragraph marks never inside a run
            }
            if (f.format.jumatatiPuncte < 2 || f.format.jumatatiPuncte > 3276) std::abort();
            caractere += f.text.size();
        }
    }
    if (caractere > size) std::abort();  // every character comes from at least one byte
    return 0;
}
