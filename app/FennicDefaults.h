// The Fennic default set: module width, height or PDF417 row height, text
// position, font size and PDF417 row-to-column ratio by barcode type, filled
// into the fields of a barcode settings record that are still unset.
#ifndef ZORVANTA_APP_FENNICDEFAULTS_H
#define ZORVANTA_APP_FENNICDEFAULTS_H

#include "BarcodeSettings.h"

namespace Settings {

void SetFennicDefaults(BarcodeSettings* settings);
void SetDefaultModWidth(BarcodeSettings* settings);
void SetDefaultHeight(BarcodeSettings* settings);
void SetDefaultShowText(BarcodeSettings* settings);

}  // namespace Settings

#endif
