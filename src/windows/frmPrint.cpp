#include "windows/frmPrint.h"

void TiparesteFisa()
{
    // The print window and its page loop plug in here.
}
