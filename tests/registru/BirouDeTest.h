// A team register as an office sets it up, for one test: the administrator's init and its grid
// registered, one login per person in the roles init makes (ana and dan evaluators, sef the
// coordinator, each with a connection limit and a password file of his own), and a computer's
// register for each evaluator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AjutorRegistru.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"

namespace AjutorRegistru {

// One statement as a given login, straight through libpq: its first value, or why it failed.
struct Raspuns {
    bool reusit = false;
    std::string valoare;  // the first row's first column
    std::string sqlstate;
    int randuri = 0;  // rows returned, or rows changed
};
Raspuns Ca(const std::string& conexiune, const std::string& sql, const std::vector<std::string>& parametri = {});

class BirouDeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The connection string of a login ("ana", "dan", "sef"), its password in a file of its own.
    std::string Conexiune(const std::string& cine);
    // The team register as the program opens it for a login (its schema left as it is).
    std::unique_ptr<RegistruEchipa> Echipa(const std::string& cine);

    FolderTemporar folder;
    std::string baza;
    std::unique_ptr<Registru> ana, dan;
};

}  // namespace AjutorRegistru
