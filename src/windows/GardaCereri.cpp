/*
 * Keeps only a reference to the wait indicator, which must outlive it.
 */
#include "windows/GardaCereri.h"

GardaCereri::GardaCereri(IndicatorAsteptare& asteptare) : asteptare_(asteptare) {}
