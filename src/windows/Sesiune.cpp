/*
 * Builds the session in member order, routes the journal's reason requests to the correction
 * window, and stops the register access before teardown.
 */
#include "windows/Sesiune.h"

#include "windows/frmMotiv.h"

Sesiune::Sesiune()
    : chei_(std::make_unique<AccesRegistru::Breloc>()),
      interlocutor_(*this),
      mesaje_(*this, deschis_),
      jurnal_(fisa_, deschis_, mesaje_, registru_),
      registru_(deschis_, jurnal_, mesaje_) {
    jurnal_.SeteazaCerereaMotivului(
        [this](frmMotiv::Raspuns raspuns) { frmMotiv::CereCorectura(*this, std::move(raspuns)); });
}

Sesiune::~Sesiune() { registru_.Opreste(); }
