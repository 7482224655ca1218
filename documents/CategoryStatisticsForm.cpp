/*
 * Shows per-category quantity and amount totals in a fixed-size tool window, as a six-row table
 * whose row names come from GoodsCategories. The second button counts the whole history table
 * named in the StatisticsSetup, the third counts the work dataset's rows, and FormShow runs the
 * third whenever the form is shown. Both paths end in showTotals, which either fills the twelve
 * cells from a CategoryTotals or resets them and warns when nothing was counted. quantities and
 * amounts return the cells as arrays indexed by category, so the layout and the fill use the same
 * order.
 */
#include "documents/CategoryStatisticsForm.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TCategoryStatisticsForm::TCategoryStatisticsForm(StatisticsSetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(330, 253);
    setFixedSize(330, 253);
    setAutoFillBackground(true);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(cream);

    const QString& noun = m_setup.noun;
    ST5 = Named(new QLabel(noun + QStringLiteral("记录统计"), this), "ST5");
    BitBtn1 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("统计所有") + noun + QStringLiteral("记录"), this),
                    "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("统计当前") + noun + QStringLiteral("记录"), this),
                    "BitBtn3");
    // Each cell is boxed and starts at 0 or 0.00, the same texts that showTotals writes back when
    // nothing was counted.
    const auto cell = [this](const char* name, const QString& text) {
        auto* label = Named(new QLabel(text, this), name);
        label->setFrameShape(QFrame::Box);
        return label;
    };
    tj1 = cell("tj1", QStringLiteral("0"));
    tj2 = cell("tj2", QStringLiteral("0"));
    tj3 = cell("tj3", QStringLiteral("0"));
    tj4 = cell("tj4", QStringLiteral("0"));
    tj5 = cell("tj5", QStringLiteral("0"));
    tj6 = cell("tj6", QStringLiteral("0"));
    tj11 = cell("tj11", QStringLiteral("0.00"));
    tj12 = cell("tj12", QStringLiteral("0.00"));
    tj13 = cell("tj13", QStringLiteral("0.00"));
    tj14 = cell("tj14", QStringLiteral("0.00"));
    tj15 = cell("tj15", QStringLiteral("0.00"));
    tj16 = cell("tj16", QStringLiteral("0.00"));

    auto* heading = new QHBoxLayout;
    heading->addWidget(ST5, 1);
    heading->addWidget(BitBtn1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* table = new QGridLayout;
    table->setSpacing(0);
    table->addWidget(new QLabel(QStringLiteral("类别"), this), 0, 0);
    table->addWidget(new QLabel(QStringLiteral("数量"), this), 0, 1);
    table->addWidget(new QLabel(QStringLiteral("金额"), this), 0, 2);
    // Table row i + 1 holds category i, so GoodsCategories must hold at least six names.
    for (int i = 0; i < 6; ++i) {
        table->addWidget(new QLabel(GoodsCategories().at(i), this), i + 1, 0);
        table->addWidget(quantities()[i], i + 1, 1);
        table->addWidget(amounts()[i], i + 1, 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(buttons);
    layout->addLayout(table);

    setCancelButton(BitBtn1);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TCategoryStatisticsForm::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TCategoryStatisticsForm::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TCategoryStatisticsForm::BitBtn3Click);
}

std::array<QLabel*, 6> TCategoryStatisticsForm::quantities() const
{
    return {tj1, tj2, tj3, tj4, tj5, tj6};
}

std::array<QLabel*, 6> TCategoryStatisticsForm::amounts() const
{
    return {tj11, tj12, tj13, tj14, tj15, tj16};
}

void TCategoryStatisticsForm::FormShow()
{
    // The current work rows are counted as soon as the form opens, so the table is filled without
    // a click.
    BitBtn3Click();
}

void TCategoryStatisticsForm::BitBtn2Click()
{
    // The history dataset is dereferenced through DM1 with no null check, so DM1 must exist before
    // this button works.
    Dataset& history = *(DM1->*m_setup.history);
    try {
        // With openHistory the shared dataset is reopened on the whole table and left that way;
        // otherwise the connection counts the table by name and the dataset is not touched.
        if (m_setup.openHistory) {
            history.reopenWith(QStringLiteral("SELECT * FROM ") + m_setup.historyTable);
            showTotals(CountCategories(history), BitBtn2->text());
        } else {
            showTotals(CountCategories(history.connection(), m_setup.historyTable),
                       BitBtn2->text());
        }
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TCategoryStatisticsForm::BitBtn3Click()
{
    const Dataset& work = *(DM1->*m_setup.work);
    // An inactive work dataset gives empty totals, whose row count of zero sends showTotals into
    // its nothing-to-count branch.
    showTotals(work.active() ? CountCategories(work) : CategoryTotals{}, BitBtn3->text());
}

void TCategoryStatisticsForm::showTotals(const CategoryTotals& totals, const QString& heading)
{
    // Worked example: with noun 采购 the heading becomes 没有采购记录可统计 and the warning adds "！"; every
    // cell is reset before the warning appears.
    if (totals.rows == 0) {
        const QString none = QStringLiteral("没有") + m_setup.noun + QStringLiteral("记录可统计");
        ST5->setText(none);
        for (QLabel* label : quantities()) {
            label->setText(QStringLiteral("0"));
        }
        for (QLabel* label : amounts()) {
            label->setText(QStringLiteral("0.00"));
        }
        MessageBox(none + QStringLiteral("！"), QStringLiteral("统计警告"), MsgIcon::Warning);
        return;
    }
    // The heading is set to the text of the button that was pressed, so it names which count is on
    // screen.
    ST5->setText(heading);
    // Index i here matches table row i + 1 as built in the constructor.
    for (std::size_t i = 0; i < 6; ++i) {
        quantities()[i]->setText(totals.category[i].quantityText());
        amounts()[i]->setText(totals.category[i].amountText());
    }
}
