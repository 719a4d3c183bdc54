#include "windows/Sesiune.h"

Sesiune::Sesiune()
    : chei_(std::make_unique<AccesRegistru::Breloc>()),
      interlocutor_(*this),
      mesaje_(*this, deschis_),
      jurnal_(fisa_, deschis_, mesaje_, registru_),
      registru_(deschis_, jurnal_, mesaje_) {}

Sesiune::~Sesiune() { registru_.Opreste(); }
