// The registry of the program's windows. Every window exists at most once in a session: its
// accessor creates it hidden on first use, and closing it destroys it, so the next use starts
// again from its first state. The program-wide steps that address windows by name (the end of
// the program, the two boxes disabling the others) go through this registry, so a window
// added later only needs its id and the IdFereastra constant. The list of open windows belongs
// to the session; every window is made with the session it belongs to.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include <QPointer>
#include <QWidget>

class Sesiune;

namespace Ferestre {

enum class Id {
    frmSplash,
    frmMain,
    frmTest,
    frmDate,
    frmMB,
    frmIB,
    frmSalveaza,
    frmNF,
    frmPrint,
    frmRegistru,
    frmEvolutie,
    frmParola,
    frmSituatie,
    frmMotiv,  // the last: the registry has a place for every id up to it
};

// The open windows of a session: one place per id, emptied when its window is destroyed.
class Lista {
public:
    // The window of this id while it is open (created and not closed yet), else nullptr.
    QWidget* Deschisa(Id id) const { return loc(id).data(); }
    void Inregistreaza(Id id, QWidget* w) { loc(id) = w; }
    // Closes the window of id if it is open (nothing otherwise). It counts as closed at once,
    // although Qt destroys it only when control returns to the event loop.
    void Inchide(Id id);
    // Enables or disables, in the order given, every window of the list that is open.
    void Activeaza(std::initializer_list<Id> lista, bool activ) const;

private:
    static constexpr std::size_t Numar = static_cast<std::size_t>(Id::frmMotiv) + 1;
    QPointer<QWidget>& loc(Id id) { return ferestre_[static_cast<std::size_t>(id)]; }
    const QPointer<QWidget>& loc(Id id) const { return ferestre_[static_cast<std::size_t>(id)]; }

    std::array<QPointer<QWidget>, Numar> ferestre_;
};

// The session's list of open windows.
Lista& DinSesiune(Sesiune& sesiune);

inline QWidget* Deschisa(Sesiune& s, Id id) { return DinSesiune(s).Deschisa(id); }
inline bool Exista(Sesiune& s, Id id) { return Deschisa(s, id) != nullptr; }
// Windows close themselves through this too.
inline void Inchide(Sesiune& s, Id id) { DinSesiune(s).Inchide(id); }
inline void Activeaza(Sesiune& s, std::initializer_list<Id> lista, bool activ) {
    DinSesiune(s).Activeaza(lista, activ);
}

// The window of type T, created hidden on first use with the session (when its constructor
// takes one). T names its id in `static constexpr Ferestre::Id IdFereastra`.
template <class T>
T& Instanta(Sesiune& s) {
    if (QWidget* w = Deschisa(s, T::IdFereastra)) return *static_cast<T*>(w);
    T* nou = nullptr;
    if constexpr (std::is_constructible_v<T, Sesiune&>)
        nou = new T(s);
    else
        nou = new T();
    DinSesiune(s).Inregistreaza(T::IdFereastra, nou);
    return *nou;
}

// The window of type T if it is open, else nullptr.
template <class T>
T* DacaExista(Sesiune& s) {
    return static_cast<T*>(Deschisa(s, T::IdFereastra));
}

}  // namespace Ferestre
