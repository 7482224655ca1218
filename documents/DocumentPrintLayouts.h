#pragma once

#include "documents/DocumentPrint.h"

// The two layouts the money kinds' document prints share, their labels named alike in
// each print form: the receipt's (purchase receipt, sale) and the return's (purchase
// and sales return, without a quantity total).

template <class Print> DocumentPrintLabels ReceiptLayoutLabels(Print& r)
{
    return {.number = r.QRLabel29,
            .date = r.QRLabel30,
            .partner = r.QRLabel25,
            .warehouse = r.QRLabel21,
            .paymentDate = r.QRLabel22,
            .settlement = r.QRLabel26,
            .discount = r.QRLabel39,
            .due = r.QRLabel23,
            .paidNow = r.QRLabel24,
            .settled = r.QRLabel27,
            .owed = r.QRLabel28,
            .operatorName = r.QRLabel35,
            .handler = r.QRLabel36,
            .total = r.xje,
            .capitals = r.dje,
            .quantity = r.sl,
            .shop = {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3}};
}

template <class Print> DocumentPrintLabels ReturnLayoutLabels(Print& r)
{
    return {.number = r.QRLabel29,
            .date = r.QRLabel30,
            .partner = r.QRLabel25,
            .warehouse = r.QRLabel21,
            .paymentDate = r.QRLabel26,
            .settlement = r.QRLabel23,
            .discount = r.QRLabel22,
            .due = r.QRLabel27,
            .paidNow = r.QRLabel24,
            .settled = r.QRLabel37,
            .owed = r.QRLabel28,
            .operatorName = r.QRLabel35,
            .handler = r.QRLabel36,
            .total = r.xje,
            .capitals = r.dje,
            .shop = {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3}};
}
