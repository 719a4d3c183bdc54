// The registry of the program's windows. Every window exists at most once: its accessor
// creates it hidden on first use, and closing it destroys it, so the next use starts
// again from its first state. The program-wide steps that address windows by name (the end of
// the program, the two boxes disabling the others) go through this registry, so a window
// added later only needs its id and the IdFereastra constant.
#pragma once

#include <initializer_list>
#include <type_traits>

#include <QWidget>

class RegistruProgram;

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
    frmSituatie,  // the last: the registry has a place for every id up to it
};

// The window of this id while it is open (created and not closed yet), else nullptr.
QWidget* Deschisa(Id id);
inline bool Exista(Id id) { return Deschisa(id) != nullptr; }

// Records w as the open window of id (used by Instanta).
void Inregistreaza(Id id, QWidget* w);

// The register access of the run: the application owns it and gives it here (nullptr when it
// goes); the registry hands it to every window whose constructor takes it.
void FolosesteRegistrul(RegistruProgram* registru);
RegistruProgram& Registrul();

// The window of type T, created hidden on first use. T names its id in
// `static constexpr Ferestre::Id IdFereastra`.
template <class T>
T& Instanta() {
    if (QWidget* w = Deschisa(T::IdFereastra)) return *static_cast<T*>(w);
    T* nou = nullptr;
    if constexpr (std::is_constructible_v<T, RegistruProgram&>)
        nou = new T(Registrul());
    else
        nou = new T();
    Inregistreaza(T::IdFereastra, nou);
    return *nou;
}

// The window of type T if it is open, else nullptr.
template <class T>
T* DacaExista() {
    return static_cast<T*>(Deschisa(T::IdFereastra));
}

// Closes the window of id if it is open (nothing otherwise). It counts as closed at once,
// although Qt destroys it only when control returns to the event loop. Windows close
// themselves through this too.
void Inchide(Id id);

// Enables or disables, in the order given, every window of the list that is open.
void Activeaza(std::initializer_list<Id> lista, bool activ);

}  // namespace Ferestre
