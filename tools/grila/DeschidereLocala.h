// grila's opening of the computer's register: the program's own flow (AccesRegistru), sealed,
// with the key from the desktop's keyring, else the password: the line read from --parola-fd
// when one was given, else typed at the terminal with echo off (a wrong one asked again, up to
// three times). A register in the clear is sealed only by `grila registru sigileaza`; the other
// commands say so and open nothing.
#pragma once

#include <string>

#include "grila/CitireParola.h"
#include "registru/local/AccesRegistru.h"

namespace DeschidereLocala {

// Opens the register at cale; parola: the line read from --parola-fd (nullptr when none was
// given). The result's message is for standard error.
AccesRegistru::Deschis Deschide(const std::string& cale, AccesRegistru::Necifrat laNecifrat,
                                const CitireParola::Citire* parola, CititorRegistru::Optiuni optiuni = {});

}  // namespace DeschidereLocala
