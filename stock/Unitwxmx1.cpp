#include "stock/Unitwxmx1.h"
#include "stock/ColumnName.h"

#include "stock/AdjustmentSteps.h"
#include "stock/Unittjwxz1.h"

#include "documents/DocumentLines.h"
#include "documents/DocumentMoney.h"
#include "documents/LineRows.h"

#include "basic/BasicUi.h"
#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtCore/QSet>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFwxmx1* Fwxmx1 = nullptr;

TFwxmx1::TFwxmx1(QWidget* parent)
    : TStockRowPicker(
          {
              .column = col("ghs"),
              .value = [this] { return supplierInForce(); },
              .otherColumn = col("ck"),
              .otherCaption = QStringLiteral("按仓库查询"),
              .otherList = &TDM1::DScksz1,
              .otherListField = col("mc"),
              .otherEmpty = QStringLiteral("仓库不可为空，请选择！"),
              .gridColumns = StockPickerColumns({"ch", "pp", "gg", "lb", "sl", "dj", "zk", "je",
                                                 "dw", "ys", "pz", "bz", "ck", "kdrq", "ghs"}),
              .gridNote = QStringLiteral("双击表中数据，可录入基本信息！"),
          },
          parent)
{
    setObjectName(QStringLiteral("Fwxmx1"));
    setWindowTitle(QStringLiteral("增加存货调价明细"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(780, 600);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("单个录入调价明细"), this), "GroupBox1");
    Edit1 = Named(new Edit(GroupBox1), "Edit1");
    Edit2 = Named(new Edit(GroupBox1), "Edit2");
    Edit3 = Named(new Edit(QStringLiteral("0"), GroupBox1), "Edit3");
    Edit3->setRefill(QStringLiteral("0"));
    Edit4 = Named(new Edit(QStringLiteral("0.00"), GroupBox1), "Edit4");
    Edit4->setRefill(QStringLiteral("0.00"));
    Edit7 = Named(new Edit(QStringLiteral("100"), GroupBox1), "Edit7");
    Edit7->setRefill(QStringLiteral("100"));
    Edit5 = Named(new Edit(QStringLiteral("0.00"), GroupBox1), "Edit5");
    Edit5->setRefill(QStringLiteral("0.00"));
    Edit8 = Named(new Edit(GroupBox1), "Edit8");
    Edit9 = Named(new Edit(GroupBox1), "Edit9");
    Edit10 = Named(new Edit(GroupBox1), "Edit10");
    Edit12 = Named(new Edit(GroupBox1), "Edit12");
    Edit15 = Named(new Edit(GroupBox1), "Edit15");
    for (Edit* e : {Edit2, Edit3, Edit4, Edit7, Edit5, Edit8, Edit9, Edit10, Edit12, Edit15}) {
        e->setGreyReadOnly(true);
    }
    Edit14 = Named(new Edit(GroupBox1), "Edit14");
    Edit16 = Named(new Edit(GroupBox1), "Edit16");
    Edit14->hide();
    Edit16->hide();
    Edit6 = Named(new Edit(QStringLiteral("0.00"), GroupBox1), "Edit6");
    Edit6->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit17 = Named(new Edit(QStringLiteral("100"), GroupBox1), "Edit17");
    Edit17->setNumeric(QStringLiteral("100"));
    Edit18 = Named(new Edit(GroupBox1), "Edit18");
    Edit19 = Named(new Edit(QStringLiteral("0.00"), GroupBox1), "Edit19");
    Edit19->setRefill(QStringLiteral("0.00"));
    Edit19->setGreyReadOnly(true);
    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), GroupBox1), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), GroupBox1), "BitBtn2");

    auto label = [](const char16_t* text, QWidget* owner) {
        return new QLabel(QString::fromUtf16(text), owner);
    };
    auto* single = new QGridLayout(GroupBox1);
    single->addWidget(label(u"串号/条码/编码", GroupBox1), 0, 0);
    single->addWidget(Edit1, 0, 1, 1, 3);
    const std::pair<const char16_t*, Edit*> fields[] = {
        {u"类别", Edit8},        {u"品牌", Edit9},      {u"型号", Edit10},
        {u"颜色", Edit12},       {u"配置", Edit15},     {u"单位", Edit2},
        {u"数量", Edit3},        {u"调前单价", Edit4},  {u"折扣(%)", Edit7},
        {u"调前合计额", Edit5},  {u"调后单价", Edit6},  {u"调后折扣", Edit17},
        {u"调后合计额", Edit19}, {u"调后摘要", Edit18},
    };
    int place = 0;
    for (const auto& [text, edit] : fields) {
        single->addWidget(label(text, GroupBox1), 1 + place / 2, (place % 2) * 2);
        single->addWidget(edit, 1 + place / 2, (place % 2) * 2 + 1);
        ++place;
    }
    auto* singleButtons = new QHBoxLayout;
    singleButtons->addWidget(label(u"金额单位：元", GroupBox1));
    singleButtons->addStretch();
    singleButtons->addWidget(BitBtn1);
    singleButtons->addWidget(BitBtn2);
    singleButtons->addWidget(Edit14);
    singleButtons->addWidget(Edit16);
    single->addLayout(singleButtons, 9, 0, 1, 4);

    GroupBox2 = Named(new QGroupBox(QStringLiteral("批量录入调价明细"), this), "GroupBox2");
    Edit20 = Named(new Edit(QStringLiteral("0.00"), GroupBox2), "Edit20");
    Edit20->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit21 = Named(new Edit(QStringLiteral("100"), GroupBox2), "Edit21");
    Edit21->setNumeric(QStringLiteral("100"));
    Edit22 = Named(new Edit(GroupBox2), "Edit22");
    BitBtn5 = Named(new BitBtn(QStringLiteral("提交"), GroupBox2), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("取消"), GroupBox2), "BitBtn6");
    auto* batch = new QVBoxLayout(GroupBox2);
    auto* batchFields = new QGridLayout;
    batchFields->addWidget(label(u"调后单价", GroupBox2), 0, 0);
    batchFields->addWidget(Edit20, 0, 1);
    batchFields->addWidget(label(u"调价折扣（%）", GroupBox2), 1, 0);
    batchFields->addWidget(Edit21, 1, 1);
    batchFields->addWidget(label(u"调价摘要", GroupBox2), 2, 0);
    batchFields->addWidget(Edit22, 2, 1);
    batch->addLayout(batchFields);
    for (const char16_t* text :
         {u"1、本方式适用于录入一批同类的商品信息",
          u"2、本方式的调价数量不可修改，建议使用于非配件商品信", u"息的录入",
          u"3、已存在（重复）的明细会自动不录入", u"操作步骤：", u"1、搜索满足条件的商品",
          u"2、输入调后单价、调价折扣、调价摘要", u"2、点击“提交”，即可批量录入"}) {
        batch->addWidget(label(text, GroupBox2));
    }
    auto* batchButtons = new QHBoxLayout;
    batchButtons->addStretch();
    batchButtons->addWidget(BitBtn5);
    batchButtons->addWidget(BitBtn6);
    batch->addLayout(batchButtons);

    buildPicker(GroupBox1, GroupBox2, Edit1);
    setCancelButton(BitBtn2);

    for (Edit* e : {Edit3, Edit4, Edit7}) {
        connect(e, &Edit::changed, this, &TFwxmx1::BeforeChange);
    }
    for (Edit* e : {Edit6, Edit17}) {
        connect(e, &Edit::changed, this, &TFwxmx1::AfterChange);
    }
    connect(RadioGroup1, &RadioGroup::changed, this, &TFwxmx1::ModeChange);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn2Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn6Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFwxmx1::DBGrid1DblClick);
}

QString TFwxmx1::supplierInForce() const
{
    return m_editor ? m_editor->SupplierInForce() : QString();
}

int TFwxmx1::OpenForAdd(TFtjwxz* editor)
{
    m_editor = editor;
    return ShowModal(*this);
}

void TFwxmx1::FormShow()
{
    resetPicker();
    clearFields();
    resetBatch();
    // A code left from the last use is cleared, which lists the supplier's rows again.
    if (!Edit1->text().isEmpty()) {
        Edit1->clear();
    }
}

void TFwxmx1::ModeChange()
{
    if (batchMode()) {
        resetBatch();
    }
}

void TFwxmx1::resetBatch()
{
    Edit20->setText(QStringLiteral("0.00"));
    Edit21->setText(QStringLiteral("100"));
    Edit22->clear();
}

void TFwxmx1::clearFields()
{
    for (Edit* e : {Edit2, Edit8, Edit9, Edit10, Edit12, Edit15, Edit14, Edit16, Edit18}) {
        e->clear();
    }
    Edit3->setText(QStringLiteral("0"));
    Edit4->setText(QStringLiteral("0.00"));
    Edit7->setText(QStringLiteral("100"));
    Edit5->setText(QStringLiteral("0.00"));
    Edit6->setText(QStringLiteral("0.00"));
    Edit17->setText(QStringLiteral("100"));
    Edit19->setText(QStringLiteral("0.00"));
}

void TFwxmx1::fillFields(const DocumentRow& row)
{
    if (row.id == 0) {
        for (Edit* e : {Edit2, Edit8, Edit9, Edit10, Edit12, Edit15, Edit14, Edit16}) {
            e->clear();
        }
        Edit3->setText(QStringLiteral("0"));
        Edit4->setText(QStringLiteral("0.00"));
        Edit7->setText(QStringLiteral("100"));
        Edit5->setText(QStringLiteral("0.00"));
        return;
    }
    Edit2->setText(row.text(col("dw")));
    Edit8->setText(row.text(col("lb")));
    Edit9->setText(row.text(col("pp")));
    Edit10->setText(row.text(col("gg")));
    Edit12->setText(row.text(col("ys")));
    Edit15->setText(row.text(col("pz")));
    Edit14->setText(row.text(col("ck")));
    Edit16->setText(row.text(col("bz")));
    Edit3->setText(NumberText(row.number(col("sl"))));
    Edit4->setText(row.money(col("dj")).toText());
    Edit7->setText(NumberText(row.number(col("zk"))));
    // Last, so that it shows the row's own amount.
    Edit5->setText(row.money(col("je")).toText());
}

void TFwxmx1::BeforeChange()
{
    const Money price = ParseAmount(Edit4->text()).value_or(Money());
    WithinRange(Edit4, QStringLiteral("金额"), QStringLiteral("提示"), [&] {
        Edit5->setText(
            AdjustedAmount(NumberFromText(Edit3->text()), price, NumberFromText(Edit7->text()))
                .toText());
    });
    AfterChange();
}

void TFwxmx1::AfterChange()
{
    const Money price = ParseAmount(Edit6->text()).value_or(Money());
    const double discount = NumberFromText(Edit17->text());
    if (price.isZero() || discount == 0) {
        Edit19->setText(QStringLiteral("0.00"));
        return;
    }
    if (!WithinRange(Edit6, QStringLiteral("调后金额"), QStringLiteral("提示"), [&] {
            Edit19->setText(
                AdjustedAmount(NumberFromText(Edit3->text()), price, discount).toText());
        })) {
        Edit19->setText(QStringLiteral("0.00"));
    }
}

void TFwxmx1::DBGrid1DblClick()
{
    GridDblClick();
}

void TFwxmx1::BitBtn4Click()
{
    SearchClick();
}

void TFwxmx1::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (Edit8->text().trimmed().isEmpty() || Edit9->text().trimmed().isEmpty() ||
        Edit10->text().trimmed().isEmpty()) {
        Refuse(Edit1, QStringLiteral("调价明细不可为空,请补充！"), caption, MsgIcon::Information);
        return;
    }
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty()) {
        Refuse(Edit1, QStringLiteral("串号/条码/编码不可为空，请输入！"), caption,
               MsgIcon::Information);
        return;
    }
    if (LineCodes(*DM1->AQwxzc).contains(code)) {
        Refuse(Edit1, QStringLiteral("本次明细中已存在该“串号/条码/编码”，请重新选择或输入！"),
               QStringLiteral("提交警告"), MsgIcon::Warning);
        return;
    }
    // Only a code that names a stock row of the supplier becomes a line.
    const DocumentRow row = rowNamed(code);
    if (row.id == 0) {
        Refuse(
            Edit1,
            QStringLiteral("该供应商没有串号/条码/编码为“%1”的商品，请重新选择或输入！").arg(code),
            caption, MsgIcon::Information);
        return;
    }
    const std::optional<Money> price = AmountOrRefuse(Edit6, QStringLiteral("调后单价"), caption);
    if (!price || !DiscountNotNegative(Edit17, QStringLiteral("调后折扣"), caption)) {
        return;
    }
    const AdjustmentPrice after{*price, NumberFromText(Edit17->text()), Edit18->text()};
    // The adjusted amount, the difference and the document's total must fit first.
    Money difference;
    if (!WithinRange(Edit6, QStringLiteral("调后金额"), caption,
                     [&] {
                         difference = row.money(col("je")) -
                                      AdjustedAmount(row.number(col("sl")), after.dj2, after.zk2);
                     }) ||
        !m_editor->LineAmountFits(Money(), difference, Edit6, caption)) {
        return;
    }
    if (!AddEnteredLine(
            *m_editor,
            [&] {
                AppendLineRow(DM1->ADOC1, Kind(DocKind::PriceAdjustment),
                              AdjustmentLineOf(row, m_editor->numberInForce(), after));
            },
            QStringLiteral("明细单个录入成功！"))) {
        return;
    }
    clearFields();
    Edit1->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFwxmx1::BitBtn5Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!stock().active() || stock().isEmpty()) {
        Inform(QStringLiteral("没有满足条件的商品，请重新搜索！"), caption);
        return;
    }
    const std::optional<Money> price = AmountOrRefuse(Edit20, QStringLiteral("调后单价"), caption);
    if (!price || !DiscountNotNegative(Edit21, QStringLiteral("调后折扣"), caption)) {
        return;
    }
    QSet<QString> codes = LineCodes(*DM1->AQwxzc);
    int appended = 0;
    try {
        appended =
            AppendAdjustmentLines(DM1->ADOC1, m_editor->numberInForce(), listedRows(),
                                  {*price, NumberFromText(Edit21->text()), Edit22->text()}, codes);
    } catch (const NumberRangeError&) {
        RefuseOutOfRange(Edit20, QStringLiteral("调后金额"), caption);
        return;
    } catch (const DataError& error) {
        ShowWriteFailure(error.message());
        return;
    }
    if (appended == 0) {
        Inform(QStringLiteral("没有满足条件的商品，请重新搜索！"), caption);
        return;
    }
    m_editor->selectLinesInForce();
    // A total beyond the range is refused here and again at the commit.
    if (!WithinRange(Edit20, m_editor->TotalLabel(), caption,
                     [this] { m_editor->RecomputeMoney(); })) {
        return;
    }
    ShowMessage(QStringLiteral("明细批量录入成功！"));
    resetBatch();
    Edit20->setFocus(Qt::OtherFocusReason);
}

void TFwxmx1::BitBtn2Click()
{
    close();
}

void TFwxmx1::BitBtn6Click()
{
    close();
}
