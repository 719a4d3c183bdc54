// What an operation of the register gives: its value, or the user's message saying why there is
// none (Romanian, a whole sentence). The register's convention for a function that may fail: it
// neither throws nor shows anything; the window or the command that called it speaks.
#pragma once

#include <optional>
#include <string>
#include <utility>

template <typename T>
class Rezultat {
public:
    Rezultat(T valoare) : valoare_(std::move(valoare)) {}
    static Rezultat Esec(std::string mesaj) {
        Rezultat r;
        r.mesaj_ = std::move(mesaj);
        return r;
    }

    explicit operator bool() const { return valoare_.has_value(); }
    const T& operator*() const { return *valoare_; }
    T& operator*() { return *valoare_; }
    const T* operator->() const { return &*valoare_; }
    const std::optional<T>& Valoare() const { return valoare_; }
    // Why there is no value (empty when there is one).
    const std::string& Mesaj() const { return mesaj_; }

private:
    Rezultat() = default;
    std::optional<T> valoare_;
    std::string mesaj_;
};

// For an operation that gives nothing but whether it worked (a file written).
template <>
class Rezultat<void> {
public:
    Rezultat() = default;
    static Rezultat Esec(std::string mesaj) {
        Rezultat r;
        r.reusit_ = false;
        r.mesaj_ = std::move(mesaj);
        return r;
    }

    explicit operator bool() const { return reusit_; }
    // Why it did not work (empty when it did).
    const std::string& Mesaj() const { return mesaj_; }

private:
    bool reusit_ = true;
    std::string mesaj_;
};
