// A refusal of the register's own (an unknown id, an answer outside the grid, read-only), carried
// to the public operation that reports it. Without Qt, so that the codecs can raise it.
#pragma once

#include <string>

namespace SqlRegistru {

struct EroareRegistru {
    std::string mesaj;
};

}  // namespace SqlRegistru
