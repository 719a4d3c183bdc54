/*
 * A single instance per application, kept as its direct child, is created by A on first request
 * and found again afterwards.
 */
#include "chrome/UltimaFereastraActiva.h"

#include <QCoreApplication>

UltimaFereastraActiva::UltimaFereastraActiva(QCoreApplication& aplicatie) : QObject(&aplicatie) {}

UltimaFereastraActiva& UltimaFereastraActiva::A(QCoreApplication& aplicatie) {
    auto* ultima = aplicatie.findChild<UltimaFereastraActiva*>(QString(), Qt::FindDirectChildrenOnly);
    return ultima ? *ultima : *new UltimaFereastraActiva(aplicatie);
}
