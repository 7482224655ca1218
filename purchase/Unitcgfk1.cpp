/*
 * Passes the purchase payment kind to the shared account operation form.
 */
#include "purchase/Unitcgfk1.h"

TFcgfk1* Fcgfk1 = nullptr;

TFcgfk1::TFcgfk1(QWidget* parent) : TAccountOperation(PurchasePaymentKind(), parent) {}
