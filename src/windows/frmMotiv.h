// The reason of a correction: a small box with one line of text, asked before a finalised and
// signed assessment is changed. Like the message boxes it keeps the other windows disabled while
// it is open. OK (or Enter) hands the reason on, and an empty one is refused in the box; Renunta
// (or Escape) hands on nothing. The reason is one line of plain text of at most 1000
// characters, as the register keeps it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "windows/CasetaModala.h"

class ButonImagine;
class QLineEdit;

class frmMotiv : public CasetaModala {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmMotiv;
    static constexpr int LungimeMaxima = 1000;  // characters

    using Raspuns = std::function<void(std::optional<std::string> motiv)>;

    explicit frmMotiv(Sesiune& sesiune);

    // Shows the box with the question; raspuns runs once, after the box closed.
    static void Cere(Sesiune& s, const QString& intrebare, Raspuns raspuns);
    // The question before a signed version changes.
    static void CereCorectura(Sesiune& s, Raspuns raspuns);

    void imgOK_Click();
    void imgRenunta_Click();

    QLineEdit* txtMotiv = nullptr;
    QLabel* lblEroare = nullptr;
    QLabel* lblTaste = nullptr;
    ButonImagine* imgOK = nullptr;
    ButonImagine* imgRenunta = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Termina(std::optional<std::string> motiv);

    Raspuns raspuns_;
};
