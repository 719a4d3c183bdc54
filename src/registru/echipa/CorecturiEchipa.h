// The coordinator's requests to correct an assessment, on the team register: asking and
// reopening (a coordinator's login; the server's functions check everything, see
// SchemaEchipa), the list a login may read (the coordinator every request, an evaluator those
// on what he sent), and bringing an evaluator's requests to his computer's register. It works
// on its register's connection and reports as the register does (empty or false, with the
// message in the register's UltimaEroare).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registru/CerereCorectura.h"
#include "registru/CititorRegistru.h"

class Registru;
class RegistruEchipa;

class CorecturiEchipa {
public:
    explicit CorecturiEchipa(CititorRegistru::Stare& stare);
    CorecturiEchipa(const CorecturiEchipa&) = delete;
    CorecturiEchipa& operator=(const CorecturiEchipa&) = delete;

    // Asks for a correction of the assessment (its current version): the comment and the
    // letters of the sections concerned (none: the whole assessment). Gives the request's id.
    std::optional<std::string> Cere(const std::string& evaluare, const std::string& comentariu,
                                    const std::vector<std::string>& sectiuni);
    // Opens again a request answered or closed, with another comment.
    bool Redeschide(const std::string& id, const std::string& comentariu);
    // The requests this login reads, newest first: every one, or those still open and those
    // answered or closed in the last `zile` days.
    std::optional<std::vector<CerereCorectura>> Lista(std::optional<int> zile = std::nullopt);
    // The requests of the assessments named (a page of the team's list), newest first.
    std::optional<std::vector<CerereCorectura>> AleEvaluarilor(const std::vector<std::string>& evaluari);
    // The request named by its id or by its first characters (at least 8); nothing, with a
    // message, when none or several match.
    std::optional<CerereCorectura> Gaseste(const std::string& inceputId);

    // How many days an answered or closed request is still brought to the computer.
    static constexpr int ZileRecente = 30;

private:
    std::optional<std::vector<CerereCorectura>> Citeste(const char* conditie, const std::vector<std::string>& valori);
    CititorRegistru::Stare& s_;
};

// Brings the evaluator's requests (open, and those answered or closed lately) from the team
// register to his computer's. False when either register failed (its UltimaEroare says why).
bool AduceCorecturi(Registru& local, RegistruEchipa& echipa);
// The same, opening both (the local one with optiuni); quiet when the team register cannot be
// reached: the computer shows what it kept. Gives the failure's message (empty: brought).
std::string AduceCorecturi(const std::string& caleLocala, CititorRegistru::Optiuni optiuni,
                           const std::string& conexiuneEchipa);
