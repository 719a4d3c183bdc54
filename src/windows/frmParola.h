// The register's password window, for a desktop where no keyring keeps the register's key.
// Three modes: creating the password (typed twice, at least eight characters, with a line
// saying that the register cannot be recovered without it), opening the register (typed
// once, tried by the caller, who may answer that it was wrong and let the user try again;
// giving up leaves the register off for this run, as a line under the field says) and
// changing it (the password of now, then the new one twice, held to the same rules as a new
// one; the caller tries them and may answer why not, the window then staying open).
// The caller gives the line that says why a password is asked (shown above the fields, once).
//
// The fields are masked and nothing can be copied out of them. The typed password goes only
// to the continuation, and the fields are emptied before it runs. Enter confirms, Escape and
// Renunta cancel: the continuation then gets nothing. Tab goes through the fields, OK, then
// Renunta.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "chrome/FereastraSkin.h"
#include "registru/local/SecretRegistru.h"
#include "windows/Ferestre.h"

class ButonImagine;
class QLabel;
class QLineEdit;

class Sesiune;

class frmParola : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmParola;
    static constexpr int LungimeMinima = SecretRegistru::LungimeMinimaParola;  // characters of a new password

    enum class Mod { Creare, Deschidere, Schimbare };
    // The typed password, or nothing when the user cancelled.
    using Raspuns = std::function<void(std::optional<QString>)>;
    // Changing: the password of now and the new one, or nothing when the user cancelled.
    struct Schimbare {
        QString Veche;
        QString Noua;
    };
    using RaspunsSchimbare = std::function<void(std::optional<Schimbare>)>;

    explicit frmParola(Sesiune& sesiune);

    // Shows the window in the given mode, the keyboard in its first field. motiv: why a
    // password is asked (empty: no such line). raspuns runs once per confirmed password and
    // once on cancelling. After a password the window closes, unless (opening) the
    // continuation called ParolaGresita() before it returned, or asked again. The
    // continuation runs before the window closes: a window it shows keeps the program
    // going when this one was the only one on screen.
    void Cere(Mod mod, const QString& motiv, Raspuns raspuns);
    // The same in the changing mode, raspuns getting both passwords.
    void CereSchimbarea(const QString& motiv, RaspunsSchimbare raspuns);
    // The password just handed over does not open the register: the window stays open, says
    // so and waits for another try.
    void ParolaGresita();
    // The same with the caller's reason (a change refused), the keyboard in the first field.
    void Refuzata(const QString& motiv);

    // ---- The evaluator's signing key (see FinalizareEvaluare) ----
    // The same window for the key's passphrase: its own title and lines, the same two modes
    // (Creare makes the key, Deschidere signs with it).
    void CereCheia(Mod mod, const QString& motiv, Raspuns raspuns);
    // While the passphrase is tried (on another thread): the window stays open, shows text and
    // takes nothing typed; Liber gives it back, and ParolaGresita(mesaj) then says why not.
    void Ocupat(const QString& text);
    void Liber();
    void ParolaGresita(const QString& mesaj);

    Mod ModCurent() const { return mod_; }

    void imgOK_Click();
    void imgRenunta_Click();

    QLabel* lblCaption = nullptr;
    QLabel* lblMotiv = nullptr;
    QLabel* lblVeche = nullptr;  // changing only
    QLineEdit* txtVeche = nullptr;
    QLabel* lblParola = nullptr;
    QLineEdit* txtParola = nullptr;
    QLabel* lblRepeta = nullptr;
    QLineEdit* txtRepeta = nullptr;
    QLabel* lblAvertisment = nullptr;
    QLabel* lblEroare = nullptr;
    QLabel* lblTaste = nullptr;
    ButonImagine* imgOK = nullptr;
    ButonImagine* imgRenunta = nullptr;

protected:
    // Escape cancels.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* CampParola(const QRect& twips, const QString& nume);
    void AsazaPentruMod();
    void MutaRandul(QLabel* eticheta, QLineEdit* camp, int sus);
    QString RefuzParolaNoua(QLineEdit*& camp) const;
    void AsazaPentruCheie();
    // Why the typed password is refused (empty when it is not), camp set to the field to type
    // in again. Opening refuses only an empty field.
    QString Refuz(QLineEdit*& camp) const;
    void ArataEroarea(const QString& text, QLineEdit* camp);
    void Goleste();
    // Closes the window and hands raspuns its answer.
    void Termina(std::optional<QString> parola);
    void Preda(std::optional<QString> parola, const QString& veche);

    Sesiune& sesiune_;
    Mod mod_ = Mod::Deschidere;
    Raspuns raspuns_;
    RaspunsSchimbare raspunsSchimbare_;
    bool gresita_ = false;
    int cereri_ = 0;  // calls of Cere so far
};
