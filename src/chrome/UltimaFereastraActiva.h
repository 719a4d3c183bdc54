// Which of the program's skinned windows was active last: the one piece of the program's
// activation that Qt does not keep itself (see FereastraSkin: becoming active again while
// still that window is no activation). There is one per application object, owned by it as
// its child and made when first asked for, so it ends with the application; a window that is
// destroyed is forgotten.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QCoreApplication;

class UltimaFereastraActiva : public QObject {
    Q_OBJECT
public:
    // The application's own.
    static UltimaFereastraActiva& A(QCoreApplication& aplicatie);

    QWidget* Fereastra() const { return fereastra_.data(); }
    void Retine(QWidget* fereastra) { fereastra_ = fereastra; }

private:
    explicit UltimaFereastraActiva(QCoreApplication& aplicatie);

    QPointer<QWidget> fereastra_;
};
