#include "Fixture.h"

#include "purchase/Unitdycgt1.h"
#include "purchase/Unitdycgt2.h"
#include "purchase/Unitdycgz1.h"
#include "purchase/Unitdycgz2.h"
#include "sales/Unitdyxst1.h"
#include "sales/Unitdyxst2.h"
#include "sales/Unitdyxsz1.h"
#include "sales/Unitdyxsz2.h"
#include "stock/Unitdywxz2.h"

#include "core/FormRegistry.h"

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

// The least room on a page between a framed cell's left rule and the box its text
// prints in; a page without framed cells gives a large number.
double leastLeftPadding(const ReportPage& page, BandKind band)
{
    double least = 1000;
    for (const ReportItem& text : page.items) {
        if (text.kind != ItemKind::Text || text.band != band || !text.style.frame.left) {
            continue;
        }
        double rule = -1000;
        for (const ReportItem& line : page.items) {
            const bool vertical = line.kind == ItemKind::Line &&
                                  line.rect.left() == line.rect.right() &&
                                  line.bandIndex == text.bandIndex;
            if (vertical && line.rect.left() <= text.rect.left() + 1e-9) {
                rule = std::max(rule, line.rect.left());
            }
        }
        least = std::min(least, text.rect.left() - rule);
    }
    return least;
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

// The list prints follow the document prints: each total prints apart from its caption,
// and the framed cells keep their texts off the ruled lines.
TEST_F(DocumentPrintLayout, ListPrintTotalsApartAndCellsPadded)
{
    struct Case {
        ReportForm* print;
        ReportLabel* total;
        QString caption;
        QString headerTable;
    };
    const Case cases[] = {
        {Fdyxsz2, Fdyxsz2->ysk, QStringLiteral("应收款:"), QStringLiteral("xszwz")},
        {Fdyxst2, Fdyxst2->ytq, QStringLiteral("应退款:"), QStringLiteral("xstkz")},
        {Fdycgz2, Fdycgz2->yfq, QStringLiteral("应付款:"), QStringLiteral("cgzwz")},
        {Fdycgt2, Fdycgt2->ytq, QStringLiteral("应退款:"), QStringLiteral("cgtkz")},
        {Fdywxz2, Fdywxz2->yfl, QStringLiteral("应返利:"), QStringLiteral("wxzwz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " " + c.headerTable.toStdString());
        insert(c.headerTable, {{QStringLiteral("dh"), QStringLiteral("DH20261216-1")},
                               {QStringLiteral("sh"), QStringLiteral("张三")}});
        c.total->setText(QStringLiteral("1605"));
        const RenderedReport pages = c.print->Render();
        const ReportPage& page = pages.page(1);
        const ReportItem* caption = nullptr;
        const ReportItem* figure = nullptr;
        for (const ReportItem& item : page.items) {
            if (item.kind != ItemKind::Text || item.band != BandKind::Summary) {
                continue;
            }
            if (item.text == c.caption) {
                caption = &item;
            } else if (caption && !figure && item.text == QStringLiteral("1605")) {
                figure = &item;
            }
        }
        ASSERT_NE(caption, nullptr) << page.texts(BandKind::Summary).join(u'|').toStdString();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->line, caption->line);
        EXPECT_GE(figure->rect.left() - (caption->rect.left() + printedWidth(*caption)), 1.0);
        ASSERT_EQ(page.bandCount(BandKind::Detail), 1);
        EXPECT_GE(leastLeftPadding(page, BandKind::Detail), 1.0);
        EXPECT_GE(leastLeftPadding(page, BandKind::ColumnHeader), 1.0);
    }
    // The document print's cells, the same.
    insert(QStringLiteral("xszwc"), {{QStringLiteral("dh"), QStringLiteral("DH20261216-1")},
                                     {QStringLiteral("ch"), QStringLiteral("860001000000012")}});
    const RenderedReport pages = Fdyxsz1->Render();
    const ReportPage& document = pages.page(1);
    ASSERT_EQ(document.bandCount(BandKind::Detail), 1);
    EXPECT_GE(leastLeftPadding(document, BandKind::Detail), 1.0);
}

// Every print's column headings print whole inside their framed cells.
TEST_F(DocumentPrintLayout, EveryColumnHeadingPrintsWhole)
{
    QStringList cut;
    for (const CreationRow& row : CreationTable()) {
        for (const QString& formClass : row.classes) {
            const auto* print = dynamic_cast<const ReportForm*>(FindForm(formClass));
            if (!print) {
                continue;
            }
            const RenderedReport pages = print->Render();
            for (const QString& heading : pages.page(1).texts(BandKind::ColumnHeader)) {
                if (heading.contains(u'…')) {
                    cut << formClass + QStringLiteral(": ") + heading;
                }
            }
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}
