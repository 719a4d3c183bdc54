// A fixed-size array embedded in its owner whose every index is checked: an index outside
// 0..N-1 raises the out-of-range error (9), never a stray access.
#pragma once

#include <array>
#include <cstddef>

#include "Erori.h"

template <typename T, std::size_t N>
class TablouFix {
public:
    static constexpr std::size_t Marime = N;

    T& operator[](long long i) { return elemente_[Verifica(i)]; }
    const T& operator[](long long i) const { return elemente_[Verifica(i)]; }

    constexpr std::size_t size() const noexcept { return N; }
    T* begin() noexcept { return elemente_.data(); }
    T* end() noexcept { return elemente_.data() + N; }
    const T* begin() const noexcept { return elemente_.data(); }
    const T* end() const noexcept { return elemente_.data() + N; }

private:
    static std::size_t Verifica(long long i) {
        if (i < 0 || i >= static_cast<long long>(N)) throw EroareRulare(Erori::IndiceInAfaraLimitelor);
        return static_cast<std::size_t>(i);
    }

    std::array<T, N> elemente_{};
};
