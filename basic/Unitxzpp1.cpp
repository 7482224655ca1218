/*
 * Brand chooser for the product form, showing a grid of DM1's brands. OK or a double-click copies
 * the current row's category and brand into Fspsz1's Edit1 and Edit2, focuses the brand field and
 * closes. Cancel puts the category prompt back, clears the brand and closes. Both buttons write
 * straight into the global Fspsz1, so that form must exist before this one is used.
 */
#include "basic/Unitxzpp1.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "basic/Unitspsz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFxzpp1* Fxzpp1 = nullptr;

TFxzpp1::TFxzpp1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fxzpp1"));
    setWindowTitle(QStringLiteral("选择品牌"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(300, 380);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("lb"), QStringLiteral("类别"), 100},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 150}});
    // Whole rows are selected, since a choice is a category and brand pair.
    DBGrid1->setRowSelect(true);
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    if (DM1) {
        DBGrid1->setDataSource(DM1->DSppsz1);
        DBNavigator1->setDataSource(DM1->DSppsz1);
    }
    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), this), "BitBtn1");
    // Enter confirms the current row.
    BitBtn1->setDefault(true);
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    setCancelButton(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(DBNavigator1);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("鼠标双击一记录，也可选择"), this));
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFxzpp1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFxzpp1::BitBtn2Click);
    // Double-click takes the same path as OK.
    connect(DBGrid1, &DBGrid::dblClick, this, &TFxzpp1::BitBtn1Click);
}

// Nothing to prepare; the grid keeps whichever row was last current.
void TFxzpp1::FormShow()
{
}

void TFxzpp1::BitBtn1Click()
{
    Dataset& brands = *DM1->ATppsz1;
    // An inactive or empty brand table gives an empty category and brand, and entryComplete then
    // rejects the empty brand.
    const bool row = brands.active() && !brands.isEmpty();
    Fspsz1->Edit1->setText(row ? brands.field(QStringLiteral("lb")).asString() : QString());
    Fspsz1->Edit2->setText(row ? brands.field(QStringLiteral("pp")).asString() : QString());
    Fspsz1->Edit2->setFocus();
    close();
}

void TFxzpp1::BitBtn2Click()
{
    // Cancel resets the choice instead of keeping the previous one, so the product entry is
    // incomplete until a brand is chosen again.
    Fspsz1->Edit1->setText(TFspsz1::CategoryPrompt());
    Fspsz1->Edit2->clear();
    close();
}
