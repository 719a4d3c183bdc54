// The program's box for one line of text: the reason of a correction asked before a finalised and
// signed assessment is changed, and the texts of the requests for correction (the coordinator's
// comment, the sections concerned, the evaluator's reason). Like the message boxes it keeps the
// other windows disabled while it is open. OK (or Enter) hands the text on, trimmed, and an
// empty one is refused in the box unless the question accepts it; Renunta (or Escape) hands on
// nothing. The question is shown as plain text, never as markup.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "windows/CasetaModala.h"

class ButonImagine;
class QLineEdit;

class frmMotiv : public CasetaModala {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmMotiv;
    static constexpr int LungimeMaxima = 1000;  // characters

    using Raspuns = std::function<void(std::optional<std::string> text)>;

    // What the box asks. The key descriptions are what F1 lists for Enter and Escape.
    struct Intrebare {
        QString Titlu;
        QString Text;  // the line(s) above the field
        int LungimeMaxima = frmMotiv::LungimeMaxima;
        bool GolPermis = false;
        QString Lipsa = QStringLiteral("Scrieti un rand de text.");  // said when empty is refused
        QString TastaEnter = QStringLiteral("accepta textul scris");
        QString TastaEscape = QStringLiteral("renunta");
    };

    explicit frmMotiv(Sesiune& sesiune);

    // Shows the box with the question; raspuns runs once, after the box closed.
    static void Cere(Sesiune& s, const Intrebare& intrebare, Raspuns raspuns);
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
    void Pregateste(const Intrebare& intrebare);
    void Termina(std::optional<std::string> motiv);

    Raspuns raspuns_;
    bool golPermis_ = false;
    QString lipsa_;
};
