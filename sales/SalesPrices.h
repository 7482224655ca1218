#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class ComboBox;
class Edit;

// The price kinds a sales line form offers for its unit price: an empty item, "进价",
// "销价1", "销价2".
const QStringList& SalesPriceKinds();
QString SalesPrice1Text();

// The product's price of one column (jj, xj1, xj2), the product named by category,
// model and brand (the first such row); nullopt when there is none.
std::optional<QString> ProductPriceText(const QString& column, const QString& category,
                                        const QString& model, const QString& brand);

// What the price kind box puts into the unit price: the empty item "0.00", "进价" the
// purchase price unless the operator may not see it (no rights row, or xsjj "2": then
// the refusal is shown and "0.00"), "销价1" / "销价2" the sales prices. nullopt: no such product,
// the unit price stays as it is.
std::optional<QString> PriceOfKind(const QString& kind, const QString& category,
                                   const QString& model, const QString& brand,
                                   const QString& operatorName);

// The edits of a sales line form its unit price follows: the price kind box, the price, and
// the goods that name the product (category, model, brand).
struct SalesPriceEdits {
    ComboBox* kind;
    Edit* price;
    const Edit* category;
    const Edit* model;
    const Edit* brand;
};
// Goods just picked from a stock row: the kind back to 销价1, the product's 销价1 its price
// (no such product: the price stays).
void SalesPrice1Picked(const SalesPriceEdits& edits);
// The price kind chosen: with no code yet the kind's `noCode` refusal (caption "提示"), else
// the kind's price (PriceOfKind) for the operator named.
void SalesPriceKindChange(Edit* code, const QString& noCode, const SalesPriceEdits& edits,
                          const QString& operatorName);
