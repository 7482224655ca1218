/*
 * Works out the unit price a sales line form shows for the price kind chosen. ProductPriceText
 * reads one price column of the first spsz row matching category, model and brand, and turns the
 * stored units into money text. PriceOfKind picks the column from the kind and checks the
 * operator's right to see purchase prices in DM1->ATtjyh6. SalesPrice1Picked and
 * SalesPriceKindChange write the result into the form's price edit and leave it untouched whenever
 * nullopt comes back.
 */
#include "sales/SalesPrices.h"

#include "core/Rights.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"

const QStringList& SalesPriceKinds()
{
    static const QStringList kinds{QString(), QStringLiteral("进价"), SalesPrice1Text(),
                                   QStringLiteral("销价2")};
    return kinds;
}

QString SalesPrice1Text()
{
    return QStringLiteral("销价1");
}

std::optional<QString> ProductPriceText(const QString& column, const QString& category,
                                        const QString& model, const QString& brand)
{
    const auto rows = DM1->ADOC1.rows(QStringLiteral("SELECT jj, xj1, xj2 FROM spsz WHERE lb = ? "
                                                     "AND xh = ? AND pp = ? ORDER BY id LIMIT 1"),
                                      {category, model, brand});
    if (rows.empty()) {
        return std::nullopt;
    }
    // Any column name other than "jj" or "xj1" reads index 2 (xj2). For example, "xj1" gives 1,
    // and "xj2" or a misspelt name gives 2.
    const int index = column == QLatin1String("jj") ? 0 : column == QLatin1String("xj1") ? 1 : 2;
    return Money::fromUnits(rows.front().at(index).toLongLong()).toText();
}

std::optional<QString> PriceOfKind(const QString& kind, const QString& category,
                                   const QString& model, const QString& brand,
                                   const QString& operatorName)
{
    // The product is looked up before the kind is read. An unknown product therefore yields
    // nullopt even for the empty kind, and the price edit keeps its text.
    const std::optional<QString> purchase =
        ProductPriceText(QStringLiteral("jj"), category, model, brand);
    if (!purchase) {
        return std::nullopt;
    }
    if (kind.isEmpty()) {
        return QStringLiteral("0.00");
    }
    if (kind == u"进价") {
        // No rights row for the operator refuses as a denied flag does.
        Dataset& rights = *DM1->ATtjyh6;
        // A missing rights row and an xsjj of "2" both refuse. The message is shown here, yet
        // "0.00" is still returned, so the price edit is overwritten.
        if (!FindOperatorRow(rights, operatorName) ||
            rights.field(QStringLiteral("xsjj")).asString() == u"2") {
            ShowMessage(QStringLiteral("对不起，你无权限查看采购价格！"));
            return QStringLiteral("0.00");
        }
        return purchase;
    }
    if (kind == SalesPrice1Text() || kind == u"销价2") {
        return ProductPriceText(kind == SalesPrice1Text() ? QStringLiteral("xj1")
                                                          : QStringLiteral("xj2"),
                                category, model, brand);
    }
    return std::nullopt;
}

void SalesPrice1Picked(const SalesPriceEdits& edits)
{
    edits.kind->setText(SalesPrice1Text());
    if (const auto price = ProductPriceText(QStringLiteral("xj1"), edits.category->text(),
                                            edits.model->text(), edits.brand->text())) {
        edits.price->setText(*price);
    }
}

void SalesPriceKindChange(Edit* code, const QString& noCode, const SalesPriceEdits& edits,
                          const QString& operatorName)
{
    if (code->text().trimmed().isEmpty()) {
        Refuse(code, noCode, QStringLiteral("提示"), MsgIcon::Information);
        return;
    }
    if (const auto price = PriceOfKind(edits.kind->text(), edits.category->text(),
                                       edits.model->text(), edits.brand->text(), operatorName)) {
        edits.price->setText(*price);
    }
}
