#include "accounts/Unittjygz.h"

#include "accounts/PayrollRules.h"
#include "accounts/Unitdyygz1.h"
#include "accounts/Unitdyygz3.h"
#include "accounts/Unitgsfk1.h"
#include "accounts/Unitygjk1.h"
#include "accounts/Unityghk1.h"
#include "accounts/Unitygmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtCore/QLocale>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFtjygz* Ftjygz = nullptr;

namespace
{

const QString TjygzZeroText = QStringLiteral("0.00");

QString shortDate(QDate date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

TFtjygz::TFtjygz(QWidget* parent) : TDocumentEditor(Kind(DocKind::Payroll), parent)
{
    setObjectName(QStringLiteral("Ftjygz"));
    setWindowTitle(QStringLiteral("新增职员工资支付单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(800, 540);

    StaticText1 = Named(new QLabel(QStringLiteral("新增职员工资支付单"), this), "StaticText1");
    QFont titleFont = StaticText1->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    StaticText1->setFont(titleFont);
    StaticText1->setAlignment(Qt::AlignCenter);

    DateTimePicker1 = Named(new DateTimePicker(this), "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    DateTimePicker2 = Named(new DateTimePicker(this), "DateTimePicker2");
    DateTimePicker2->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    Edit1 = Named(new Edit(this), "Edit1");
    Edit2 = Named(new Edit(this), "Edit2");
    Edit2->setGreyReadOnly(true);
    Edit10 = Named(new Edit(this), "Edit10");
    Edit8 = Named(new Edit(this), "Edit8");
    Edit8->setGreyReadOnly(true);
    Edit3 = Named(new Edit(this), "Edit3");
    Edit3->hide();
    DBLookupComboBox1 = Named(new DBLookupComboBox(this), "DBLookupComboBox1");
    Edit9 = Named(new Edit(this), "Edit9");
    Edit9->setReadOnly(true);
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), this), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增员工资料"));
    Edit7 = Named(new Edit(TjygzZeroText, this), "Edit7");
    Edit7->setGreyReadOnly(true);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("ygxm"), QStringLiteral("姓名"), 70},
                         {QStringLiteral("ygxb"), QStringLiteral("性别"), 40},
                         {QStringLiteral("jbgz"), QStringLiteral("基本工资"), 65},
                         {QStringLiteral("fjgz"), QStringLiteral("附加工资"), 65},
                         {QStringLiteral("gdbt"), QStringLiteral("固定补贴"), 65},
                         {QStringLiteral("ywtc"), QStringLiteral("业绩提成"), 65},
                         {QStringLiteral("kjje"), QStringLiteral("扣减款项"), 65},
                         {QStringLiteral("kjbz"), QStringLiteral("扣减说明"), 80},
                         {QStringLiteral("yjje"), QStringLiteral("应结薪资"), 65},
                         {QStringLiteral("sjje"), QStringLiteral("实结薪资"), 65},
                         {QStringLiteral("gsqk"), QStringLiteral("公司欠款"), 65},
                         {QStringLiteral("ygqz"), QStringLiteral("员工签字"), 60}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);

    BitBtn5 = Named(new BitBtn(QStringLiteral("增加明细"), this), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("删除明细"), this), "BitBtn6");
    BitBtn7 = Named(new BitBtn(QStringLiteral("业绩提成"), this), "BitBtn7");
    BitBtn8 = Named(new BitBtn(QStringLiteral("公司发款"), this), "BitBtn8");
    BitBtn9 = Named(new BitBtn(QStringLiteral("公司扣款"), this), "BitBtn9");
    BitBtn2 = Named(new BitBtn(QStringLiteral("提交单据"), this), "BitBtn2");
    BitBtn4 = Named(new BitBtn(QStringLiteral("保存单据"), this), "BitBtn4");
    BitBtn3 = Named(new BitBtn(QStringLiteral("打印支付单"), this), "BitBtn3");
    BitBtn10 = Named(new BitBtn(QStringLiteral("打印工资单"), this), "BitBtn10");
    BitBtn1 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn1");
    setCancelButton(BitBtn1);

    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        DBGrid1->setDataSource(DM1->DSygzc);
        DBNavigator1->setDataSource(DM1->DSygzc);
    }

    auto label = [this](const char16_t* text) {
        return new QLabel(QString::fromUtf16(text), this);
    };
    auto* header = new QGridLayout;
    auto* numbers = new QHBoxLayout;
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->addWidget(Edit1, 1);
    numbers->addWidget(Edit2, 1);
    header->addWidget(label(u"开单日期"), 0, 0);
    header->addWidget(DateTimePicker1, 0, 1);
    header->addWidget(label(u"单号"), 0, 2);
    header->addLayout(numbers, 0, 3);
    header->addWidget(label(u"支付日期"), 0, 4);
    header->addWidget(DateTimePicker2, 0, 5);
    header->addWidget(label(u"支付说明"), 1, 0);
    header->addWidget(Edit10, 1, 1, 1, 5);

    auto* linesBox = new QGroupBox(QStringLiteral("工资支付明细"), this);
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->addWidget(DBGrid1, 1);
    auto* under = new QHBoxLayout;
    under->addWidget(DBNavigator1);
    under->addWidget(label(u"金额单位为：元"));
    under->addStretch();
    under->addWidget(label(u"支付金额=合计实结金额"));
    under->addWidget(Edit7);
    linesLayout->addLayout(under);

    auto* people = new QHBoxLayout;
    people->addWidget(label(u"操作员"));
    people->addWidget(Edit8);
    people->addWidget(label(u"经手人"));
    people->addWidget(DBLookupComboBox1);
    people->addWidget(Edit9);
    people->addWidget(SpeedButton1);
    people->addWidget(Edit3);
    people->addStretch();

    auto* steps = new QGroupBox(QStringLiteral("步骤说明"), this);
    auto* stepsLayout = new QHBoxLayout(steps);
    for (const char16_t* step : {u"操作一：增加明细", u"操作二：业绩提成",
                                 u"操作三：公司发款或扣款", u"操作四：提交单据"}) {
        stepsLayout->addWidget(label(step));
    }

    auto* buttons = new QHBoxLayout;
    for (BitBtn* b : {BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    for (BitBtn* b : {BitBtn2, BitBtn4, BitBtn3, BitBtn10, BitBtn1}) {
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addLayout(header);
    layout->addWidget(linesBox, 1);
    layout->addLayout(people);
    layout->addWidget(steps);
    layout->addLayout(buttons);

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit2;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    r.lookups = {{DBLookupComboBox1, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit3;
    r.money = {.total = Edit7};
    r.grid = DBGrid1;
    r.navigator = DBNavigator1;
    r.commit = BitBtn2;
    r.save = BitBtn4;
    DocumentEditorTexts t;
    t.amountColumn = QStringLiteral("sjje");
    t.deleteEmpty = QStringLiteral("没有工资支付明细可删除！");
    t.deleteTestsLookups = 0;
    t.headerMoney = false;
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjygz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjygz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjygz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjygz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjygz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjygz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjygz::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjygz::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFtjygz::BitBtn9Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFtjygz::BitBtn10Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjygz::SpeedButton1Click);
}

int TFtjygz::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjygz::OpenForModify(std::function<void()> writtenHook)
{
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

void TFtjygz::prepareNewValues()
{
    Edit10->clear();
    Edit7->setText(TjygzZeroText);
}

void TFtjygz::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit2->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    DateTimePicker2->setDateText(text("zcrq"));
    Edit10->setText(text("bz"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
}

void TFtjygz::linesChanged()
{
    ShowPaidTotal();
}

void TFtjygz::ShowPaidTotal()
{
    Edit7->setText(PaidTotal(lineDataset()).toText());
}

void TFtjygz::ReselectLines(const QString& currentName)
{
    selectLinesInForce();
    if (!currentName.isEmpty()) {
        lineDataset().locate(QStringLiteral("ygxm"), currentName);
    }
}

DocumentHeader TFtjygz::headerFromEdits() const
{
    DocumentHeader h;
    if (mode() == EditorMode::New) {
        h.set(QStringLiteral("dh"), Edit1->text());
        h.set(QStringLiteral("kdrq"), DateTimePicker1->dateText());
    }
    h.set(QStringLiteral("zcrq"), DateTimePicker2->dateText());
    h.set(QStringLiteral("bz"), Edit10->text());
    // The total is what the kept lines paid, as exact money (the steps write it again
    // inside the transaction from the rows themselves).
    h.set(QStringLiteral("hjje"), MoneyValue(PaidTotal(lineDataset())));
    h.set(QStringLiteral("zd"), Edit8->text());
    putLookups(h);
    return h;
}

void TFtjygz::BitBtn1Click()
{
    close();
}

void TFtjygz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("工资支付明细不可为空，请输入！"), caption);
        BitBtn5Click();
        return;
    }
    PayrollSteps steps;
    if (!runCommit(steps, headerFromEdits(), caption)) {
        return;
    }
    ShowMessage(kind().commitSuccessText.toString());
    const QDate today = QDate::currentDate();
    Edit10->clear();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    Edit1->setText(DocumentNumber::Prefill(kind().prefixText(), today));
    selectLinesInForce();
    // After the number, so that the fixed start text shows.
    Edit7->setText(TjygzZeroText);
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFtjygz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!lookupsChosen(caption)) {
        return;
    }
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("支付明细不可为空，请输入！"), caption);
        BitBtn5Click();
        return;
    }
    PayrollSteps steps;
    if (!runModifySave(steps, headerFromEdits(), caption)) {
        return;
    }
    ShowMessage(kind().modifySuccessText.toString());
    close();
}

void TFtjygz::BitBtn5Click()
{
    if (!numberComplete(QStringLiteral("增加提示"))) {
        return;
    }
    ShowModal(*Fygmx1);
}

void TFtjygz::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjygz::openLineMoneyForm(Form& form, const QString& caption)
{
    if (lineDataset().isEmpty()) {
        MessageBox(QStringLiteral("支付明细不可为空，请输入！"), caption, MsgIcon::Warning);
        return;
    }
    ShowModal(form);
}

void TFtjygz::BitBtn7Click()
{
    openLineMoneyForm(*Fygjk1, QStringLiteral("提成警告"));
}

void TFtjygz::BitBtn8Click()
{
    openLineMoneyForm(*Fgsfk1, QStringLiteral("发款警告"));
}

void TFtjygz::BitBtn9Click()
{
    openLineMoneyForm(*Fyghk1, QStringLiteral("扣款警告"));
}

void TFtjygz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

bool TFtjygz::refuseNoLinesToPrint()
{
    return RefuseEmptyReport(lineDataset(), QStringLiteral("支付明细不可为空，请输入！"));
}

void TFtjygz::BitBtn3Click()
{
    if (refuseNoLinesToPrint()) {
        return;
    }
    TFdyygz1& r = *Fdyygz1;
    r.dh->setText(numberInForce());
    r.kdrq->setText(shortDate(DateTimePicker1->date()));
    r.zcrq->setText(shortDate(DateTimePicker2->date()));
    r.bz->setText(Edit10->text());
    r.zd->setText(Edit8->text());
    r.sh->setText(valueInForce(roles().lookups.front()));
    r.je->setText(Edit7->text());
    try {
        ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3},
                         QStringLiteral("职员工资支付单"), FooterKind::Standard);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TFtjygz::BitBtn10Click()
{
    if (refuseNoLinesToPrint()) {
        return;
    }
    TFdyygz3& r = *Fdyygz3;
    r.je->setText(Edit7->text());
    try {
        ShopReportHeader(r, {.QRLabel1 = r.QRLabel1}, QStringLiteral("职员工资单"),
                         FooterKind::None);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}
