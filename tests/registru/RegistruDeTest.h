// A register for one test on either engine: a file in the test's own folder, or a new database
// on the PostgreSQL server this test process starts for itself (one per process, stopped when
// the process ends).
#pragma once

#include <iosfwd>
#include <string>

#include <gtest/gtest.h>

#include "AjutorRegistru.h"
#include "ServerPostgres.h"
#include "registru/local/Registru.h"

namespace AjutorRegistru {

enum class Motor { SQLite, PostgreSQL };
void PrintTo(Motor motor, std::ostream* os);
std::string NumeMotor(const ::testing::TestParamInfo<Motor>& info);

// The process's own server (started on first use).
ServerPostgres& Server();

class RegistruDeTest {
public:
    explicit RegistruDeTest(Motor motor);
    // A new connection to the register each time (the first creates its schema).
    Registru::Deschidere Deschide(Registru::Optiuni optiuni = {}) const;
    Motor Motorul() const { return motor_; }
    // The SQLite file, or the PostgreSQL connection string.
    const std::string& Adresa() const { return adresa_; }
    // PostgreSQL only: the database's name.
    const std::string& Baza() const { return baza_; }

private:
    Motor motor_;
    FolderTemporar folder_;
    std::string baza_;
    std::string adresa_;
};

}  // namespace AjutorRegistru
