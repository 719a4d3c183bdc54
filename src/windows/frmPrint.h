// Printing of the completed sheet on the default printer.
#pragma once

// Prints the sheet; the completeness check has passed already.
void TiparesteFisa();
