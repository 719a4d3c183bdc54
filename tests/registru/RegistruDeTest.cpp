/*
 * Builds a register for one test on either engine. SQLite gets a file inside the test's own
 * temporary folder, and PostgreSQL a fresh database on the server this process shares. Only the
 * SQLite one can be opened directly.
 */
#include "RegistruDeTest.h"

#include <ostream>

namespace AjutorRegistru {

void PrintTo(Motor motor, std::ostream* os) { *os << (motor == Motor::SQLite ? "SQLite" : "PostgreSQL"); }

std::string NumeMotor(const ::testing::TestParamInfo<Motor>& info) {
    return info.param == Motor::SQLite ? "SQLite" : "PostgreSQL";
}

// A function-local static, so the server starts on the first call and stops when the process
// exits.
ServerPostgres& Server() {
    static ServerPostgres server;
    return server;
}

RegistruDeTest::RegistruDeTest(Motor motor) : motor_(motor) {
    if (motor_ == Motor::SQLite) {
        adresa_ = (folder_ / "date" / "talvenor" / "registru.sqlite").string();
    } else {
        baza_ = Server().BazaNoua();
        adresa_ = Server().Conexiune(baza_);
    }
}

Registru::Deschidere RegistruDeTest::Deschide(Registru::Optiuni optiuni) const {
    // The team register is written only by what computers send it (see TestTrimitereEchipa).
    if (motor_ != Motor::SQLite) return {nullptr, "registrul echipei se scrie doar prin trimitere"};
    return Registru::Deschide(adresa_, std::move(optiuni));
}

}  // namespace AjutorRegistru
