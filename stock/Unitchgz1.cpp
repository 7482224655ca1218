#include "stock/Unitchgz1.h"

#include "stock/Unitdychgz1.h"

#include "basic/BasicUi.h"
#include "core/Rights.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"
#include "purchase/AnalysisKit.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFchgz1* Fchgz1 = nullptr;

TFchgz1::TFchgz1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fchgz1"));
    setWindowTitle(QStringLiteral("串号跟踪（本模块只适用于手机和CDMA机）"));
    setClientSize(860, 560);

    auto* filters = new QGroupBox(QStringLiteral("跟踪条件"), this);
    Edit1 = Named(new Edit(filters), "Edit1");
    Edit2 = Named(new Edit(filters), "Edit2");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按类别跟踪"), filters), "CheckBox1");
    ComboBox1 = Named(new ComboBox(filters), "ComboBox1");
    ComboBox1->addItems(GoodsCategories());
    CheckBox2 = Named(new CheckBox(QStringLiteral("按品牌跟踪"), filters), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(filters), "DBLookupComboBox1");
    CheckBox3 = Named(new CheckBox(QStringLiteral("按供应商跟踪"), filters), "CheckBox3");
    DBLookupComboBox2 = Named(new DBLookupComboBox(filters), "DBLookupComboBox2");
    CheckBox4 = Named(new CheckBox(QStringLiteral("按经手人跟踪"), filters), "CheckBox4");
    DBLookupComboBox3 = Named(new DBLookupComboBox(filters), "DBLookupComboBox3");
    CheckBox5 = Named(new CheckBox(QStringLiteral("按发生日期跟踪"), filters), "CheckBox5");
    DateTimePicker1 = Named(new DateTimePicker(filters), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(filters), "DateTimePicker2");
    LinkDatePair(DateTimePicker1, DateTimePicker2);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("gg"), QStringLiteral("型号"), 100},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 70},
                         {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 130},
                         {QStringLiteral("xzzt"), QStringLiteral("现在状态"), 130},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("ghs"), QStringLiteral("供应商"), 80},
                         {QStringLiteral("kdrq"), QStringLiteral("发生日期"), 80},
                         {QStringLiteral("jsr"), QStringLiteral("经手人"), 60}});
    BitBtn1 = Named(new BitBtn(QStringLiteral("跟踪"), this), "BitBtn1");
    BitBtn3 = Named(new BitBtn(QStringLiteral("打印"), this), "BitBtn3");
    BitBtn2 = Named(new BitBtn(QStringLiteral("导出"), this), "BitBtn2");
    BitBtn4 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn4");
    setCancelButton(BitBtn4);
    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBLookupComboBox2->setListSource(DM1->DSghs1, QStringLiteral("jc"), QStringLiteral("jc"));
        DBLookupComboBox3->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        DBGrid1->setDataSource(DM1->DSchgz1);
    }

    auto* grid = new QGridLayout(filters);
    grid->addWidget(new QLabel(QStringLiteral("按串号/条码/编码跟踪"), filters), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("按型号跟踪"), filters), 0, 2);
    grid->addWidget(Edit2, 0, 3);
    grid->addWidget(CheckBox1, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(CheckBox2, 1, 2);
    grid->addWidget(DBLookupComboBox1, 1, 3);
    grid->addWidget(CheckBox3, 2, 0);
    grid->addWidget(DBLookupComboBox2, 2, 1);
    grid->addWidget(CheckBox4, 2, 2);
    grid->addWidget(DBLookupComboBox3, 2, 3);
    grid->addWidget(CheckBox5, 3, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(QStringLiteral("至"), filters));
    dates->addWidget(DateTimePicker2);
    grid->addLayout(dates, 3, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn3, BitBtn2, BitBtn4}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFchgz1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFchgz1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFchgz1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFchgz1::BitBtn4Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFchgz1::ComboBox1Change);
    connect(CheckBox2, &CheckBox::changed, this, &TFchgz1::CheckBox2Click);
}

void TFchgz1::FormShow()
{
    ApplyOperationRights(*this, QStringLiteral("TFchgz1"));
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setText(QStringLiteral("手机"));
    for (CheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) {
        box->setChecked(false);
    }
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    CheckBox5->setChecked(true);
    try {
        AnalysisFilter(QStringLiteral("chgz"))
            .dateRange(QStringLiteral("kdrq"), today, today)
            .orderBy(QStringLiteral("order by pp,gg"))
            .applyTo(*DM1->AQchgz1);
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TFchgz1::BitBtn1Click()
{
    const std::vector<FilterBox> boxes = {
        {CheckBox2->isChecked(), DBLookupComboBox1->text(), QStringLiteral("品牌")},
        {CheckBox3->isChecked(), DBLookupComboBox2->text(), QStringLiteral("供应商")},
        {CheckBox4->isChecked(), DBLookupComboBox3->text(), QStringLiteral("经手人")}};
    if (const auto empty = FirstEmptyTickedBox(boxes)) {
        DBLookupComboBox* lookups[] = {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3};
        Refuse(lookups[*empty], EmptyBoxText(boxes[*empty].dimension), QStringLiteral("跟踪提示"),
               MsgIcon::Information);
        return;
    }
    AnalysisFilter filter(QStringLiteral("chgz"));
    filter.contains(QStringLiteral("gg"), Edit2->text())
        .contains(QStringLiteral("ch"), Edit1->text());
    if (CheckBox1->isChecked()) {
        filter.equals(QStringLiteral("lb"), ComboBox1->text());
    }
    if (CheckBox2->isChecked()) {
        filter.equals(QStringLiteral("pp"), DBLookupComboBox1->text());
    }
    if (CheckBox3->isChecked()) {
        filter.equals(QStringLiteral("ghs"), DBLookupComboBox2->text());
    }
    if (CheckBox4->isChecked()) {
        filter.equals(QStringLiteral("jsr"), DBLookupComboBox3->text());
    }
    if (CheckBox5->isChecked()) {
        filter.dateRange(QStringLiteral("kdrq"), DateTimePicker1->date(), DateTimePicker2->date());
    }
    filter.orderBy(QStringLiteral("order by pp,gg"));
    try {
        filter.applyTo(*DM1->AQchgz1);
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    ShowMessage(QStringLiteral("跟踪完毕！"));
}

void TFchgz1::BitBtn3Click()
{
    if (RefuseEmptyReport(*DM1->AQchgz1, QStringLiteral("没有报表可打印，请执行跟踪操作！"))) {
        return;
    }
    TFdychgz1& print = *Fdychgz1;
    try {
        ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                         QStringLiteral("串号跟踪报表"), FooterKind::Standard);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TFchgz1::BitBtn2Click()
{
    if (DM1->AQchgz1->isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有数据可导出，请执行跟踪操作！"),
               QStringLiteral("导出警告"), MsgIcon::Warning);
        return;
    }
    ExportGridToExcel(*DBGrid1);
}

void TFchgz1::BitBtn4Click()
{
    close();
}

void TFchgz1::ComboBox1Change()
{
    BrandByCategory(*DM1->ATppsz1, ComboBox1->text());
}

void TFchgz1::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        CheckBox1->setChecked(true);
        BrandByCategory(*DM1->ATppsz1, ComboBox1->text());
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}
