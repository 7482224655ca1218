#include "Fixture.h"

#include "purchase/Unitdycgt1.h"
#include "purchase/Unitdycgz1.h"
#include "sales/Unitdyxst1.h"
#include "sales/Unitdyxsz1.h"

#include "report/Report.h"
#include "report/ReportForm.h"
#include "report/ReportPages.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

namespace
{

using DocumentPrintLayout = QuendraTest;

// The width a text takes on the page, in millimetres.
double printedWidth(const ReportItem& item)
{
    QFont font;
    font.setPointSizeF(item.style.pointSize);
    font.setBold(item.style.bold);
    return QFontMetricsF(font).horizontalAdvance(item.text) * 25.4 / 96.0;
}

} // namespace

// In the document prints the discount's caption prints whole with a gap before its
// figure, and the quantity and money columns are right-aligned like the grids.
TEST_F(DocumentPrintLayout, CaptionsApartAndFiguresRight)
{
    struct Case {
        ReportForm* print;
        ReportLabel* discount;
        QString caption;
    };
    const Case cases[] = {
        {Fdyxsz1, Fdyxsz1->QRLabel39, QStringLiteral("整单折扣(%):")},
        {Fdyxst1, Fdyxst1->QRLabel22, QStringLiteral("整单折扣(%):")},
        {Fdycgz1, Fdycgz1->QRLabel39, QStringLiteral("整单折扣:")},
        {Fdycgt1, Fdycgt1->QRLabel22, QStringLiteral("整单折扣:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        c.discount->setText(QStringLiteral("100"));
        const RenderedReport pages = c.print->Render();
        const ReportPage& first = pages.page(1);
        const ReportItem* caption = nullptr;
        const ReportItem* figure = nullptr;
        for (const ReportItem& item : first.items) {
            if (item.kind != ItemKind::Text) {
                continue;
            }
            if (item.text == c.caption) {
                caption = &item;
            } else if (caption && !figure && item.text == QStringLiteral("100") &&
                       item.line == caption->line) {
                figure = &item;
            }
        }
        ASSERT_NE(caption, nullptr) << first.texts().join(u'|').toStdString();
        ASSERT_NE(figure, nullptr);
        EXPECT_GE(figure->rect.left() - (caption->rect.left() + printedWidth(*caption)), 1.0);

        for (const auto& element : c.print->report().detail().elements()) {
            const auto* field = dynamic_cast<const ReportDataField*>(element.get());
            if (!field) {
                continue;
            }
            const QString name = field->fieldName().left(2);
            const bool isFigure = name == u"sl" || name == u"dj" || name == u"je" || name == u"zk";
            EXPECT_EQ(field->style().align == TextAlign::Right, isFigure)
                << field->fieldName().toStdString();
        }
    }
}
