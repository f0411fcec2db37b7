#pragma once

class QLineEdit;

// Every box of the program that takes an amount of rupees. Letters and signs cannot be typed;
// digits (of any script) and the decimal point can, so that the save refuses a fraction or a
// digit other than 0 to 9 with the field's own message instead of rounding it or reading 0.
// Editing keys and shortcuts work as usual.
void MakeAmountBox(QLineEdit* box, int maxLength = 6);
