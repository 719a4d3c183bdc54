// What the register tells the user, in the program's message box: a failure once, and the
// end of a background send only when the box is free (it never takes the place of what the
// user is reading).
#pragma once

#include <string>

#include <QString>

class CititorRegistru;

namespace MesajeRegistru {

// Shows mesaj in the message box (nothing when it is empty).
void Spune(const std::string& mesaj);
// The register's failure, said once (see CititorRegistru::MesajDeAfisat).
void SpuneOdata(CititorRegistru* registru);
// Shows mesaj once no box is on screen; dropped when the program has no window left.
void SpuneCandCasetaELibera(const QString& mesaj);

}  // namespace MesajeRegistru
