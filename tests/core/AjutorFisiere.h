// Helpers for the core tests: scrambled fields and temporary data files.
#pragma once

#include <cstdint>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/FisierDate.h"

namespace test {

// A scrambled text field between quotes, for an ASCII text.
inline std::string Camp(std::string_view text, std::int16_t shift) {
    const auto stocat = FisierDate::CodificaText(text, shift);
    EXPECT_TRUE(stocat.has_value()) << text;
    return "\"" + stocat.value_or("") + "\"";
}
inline std::string Titlu(std::string_view t) { return Camp(t, FisierDate::DeplasareTitlu); }
inline std::string Intrebare(std::string_view t) { return Camp(t, FisierDate::DeplasareIntrebare); }
inline std::string Varianta(std::string_view t) { return Camp(t, FisierDate::DeplasareVarianta); }

// A file in a fresh temporary folder, removed with the object.
class FisierTemporar {
public:
    explicit FisierTemporar(std::string_view continut, const std::string& nume = "resa.dat") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder, not a tree: a parameterised test's name holds a "/". The process id
        // keeps two runs of the same test (two builds at once) apart.
        std::string nume_test = info ? info->name() : "test";
        std::replace(nume_test.begin(), nume_test.end(), '/', '_');
        dosar_ = std::filesystem::temp_directory_path() /
                 ("talvenor_" + nume_test + "_" + std::to_string(::getpid()) + "_" + std::to_string(++contor_));
        std::filesystem::remove_all(dosar_);
        std::filesystem::create_directories(dosar_);
        cale_ = (dosar_ / nume).string();
        std::ofstream(cale_, std::ios::binary) << continut;
    }
    ~FisierTemporar() {
        std::error_code ec;
        std::filesystem::remove_all(dosar_, ec);
    }
    FisierTemporar(const FisierTemporar&) = delete;
    FisierTemporar& operator=(const FisierTemporar&) = delete;

    const std::string& Cale() const { return cale_; }
    std::filesystem::path Dosar() const { return dosar_; }

private:
    static inline int contor_ = 0;
    std::filesystem::path dosar_;
    std::string cale_;
};

}  // namespace test
