/*
 * Empties chosen groups of tables behind the data-clearing dialog. ClearingChoices is a fixed
 * catalogue that maps each box number to a caption, a tab page and the tables it empties; for the
 * two ledger choices it also names columns to zero, and the users choice prunes the rights tables.
 * The form makes one box per catalogue entry in catalogue order, so m_boxes[i] belongs to
 * ClearingChoices()[i]. BitBtn3Click collects the ticked numbers and passes them to ClearData,
 * which runs every statement inside one Transaction and reloads the touched datasets only after
 * the commit.
 */
#include "core/Unitsjqk1.h"

#include "core/FreshDatabase.h"
#include "core/RightsCatalogue.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/FormHelpers.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TFsjqk1* Fsjqk1 = nullptr;

namespace
{

// Only box, caption, page and emptied are set here. zeroTable, zeroColumns and users keep their
// defaults unless the caller sets them afterwards.
ClearingChoice emptying(int box, const char16_t* caption, int page, QStringList tables)
{
    ClearingChoice choice;
    choice.box = box;
    choice.caption = QString::fromUtf16(caption);
    choice.page = page;
    choice.emptied = std::move(tables);
    return choice;
}

// Each name is taken as Latin-1, which covers the plain ASCII table and column names used in the
// catalogue.
QStringList list(std::initializer_list<const char*> names)
{
    QStringList result;
    for (const char* name : names) {
        result.append(QLatin1String(name));
    }
    return result;
}

// Shows a table whole again: a query dataset on its whole-table statement, a table
// dataset with an empty filter and filtering on.
void showWholeTable(TDM1& dm, const QString& table)
{
    // A table with no TableDef, or whose dataset name the data module does not know, is skipped
    // without a word.
    const TableDef* def = FindTable(table);
    Dataset* dataset = def ? dm.datasetByName(def->dataset) : nullptr;
    if (!dataset) {
        return;
    }
    // The clearing is committed by now: a dataset that cannot be read again is left
    // closed rather than showing rows that are gone.
    try {
        // A query dataset is re-run on a whole-table select, which replaces whatever statement it
        // held. A table dataset is closed, given an empty filter with filtering left on, and
        // reopened.
        if (dataset->kind() == DatasetKind::Query) {
            dataset->reopenWith(QStringLiteral("SELECT * FROM ") + table);
            return;
        }
        dataset->close();
        dataset->setFilter(QString(), QVariant());
        dataset->setFiltered(true);
        dataset->open();
    } catch (const DataError&) {
        dataset->close();
    }
}

// The order matters: ClearingChoice::page indexes this list, so page 4 is the ledger tab and page
// 5 is the system tab.
const QStringList& PageCaptions()
{
    static const QStringList captions = {QStringLiteral("基本管理"), QStringLiteral("采购管理"),
                                         QStringLiteral("销售管理"), QStringLiteral("仓库管理"),
                                         QStringLiteral("帐务管理"), QStringLiteral("系统管理")};
    return captions;
}

} // namespace

// The catalogue is built once, on the first call. Box numbers run 1 to 30 and then 32; no entry
// has 31, so checkBox(31) returns nullptr.
const std::vector<ClearingChoice>& ClearingChoices()
{
    static const std::vector<ClearingChoice> choices = [] {
        std::vector<ClearingChoice> c;
        c.push_back(emptying(1, u"供应商资料", 0, list({"ghs"})));
        c.push_back(emptying(2, u"客户资料", 0, list({"kh"})));
        c.push_back(emptying(3, u"员工资料", 0, list({"ygsz"})));
        c.push_back(emptying(4, u"仓库资料", 0, list({"cksz"})));
        c.push_back(emptying(5, u"颜色资料", 0, list({"yssz"})));
        c.push_back(emptying(6, u"配置资料", 0, list({"pzsz"})));
        c.push_back(emptying(7, u"品牌资料", 0, list({"ppsz"})));
        c.push_back(emptying(8, u"商品资料", 0, list({"spsz"})));
        c.push_back(emptying(9, u"采购入库", 1, list({"cgzwz", "cgzwc"})));
        c.push_back(emptying(10, u"采购分析", 1, list({"cgfx"})));
        c.push_back(emptying(11, u"采购汇总", 1, list({"cghz"})));
        c.push_back(emptying(12, u"采购退换", 1, list({"cgtkz", "cgtkc"})));
        c.push_back(emptying(13, u"退换分析", 1, list({"ctfx"})));
        c.push_back(emptying(14, u"销售出库", 2, list({"xszwz", "xszwc"})));
        c.push_back(emptying(15, u"销售分析", 2, list({"xsfx"})));
        c.push_back(emptying(16, u"销售汇总", 2, list({"xshz"})));
        c.push_back(emptying(17, u"销售退换", 2, list({"xstkz", "xstkc"})));
        c.push_back(emptying(18, u"退换分析", 2, list({"xtfx"})));
        c.push_back(emptying(19, u"存货分析", 3, list({"kcfx"})));
        c.push_back(emptying(20, u"存货汇总", 3, list({"kchz"})));
        c.push_back(emptying(21, u"库存报警", 3, list({"kcbj"})));
        c.push_back(emptying(22, u"串号跟踪", 3, list({"chgz"})));
        c.push_back(emptying(23, u"存货调库", 3, list({"jtzwz", "jtzwc"})));
        c.push_back(emptying(24, u"调库分析", 3, list({"dbfx"})));
        c.push_back(emptying(25, u"存货调价", 3, list({"wxzwz", "wxzwc"})));
        c.push_back(emptying(26, u"调价分析", 3, list({"djfx"})));
        // Box 27 empties the three supplier detail tables and also zeroes the supplier balance
        // columns in ghs. Box 28 does the same for customers in kh.
        ClearingChoice suppliers =
            emptying(27, u"供应商应付/应退/应返利帐", 4, list({"fkmxz", "tkmxz", "flmxz"}));
        suppliers.zeroTable = QStringLiteral("ghs");
        suppliers.zeroColumns = list({"yfk", "jfk", "ytk", "jtk", "yfl", "jfl", "hje1"});
        c.push_back(suppliers);
        ClearingChoice customers = emptying(28, u"客户应收/应退帐", 4, list({"skmxz", "txmxz"}));
        customers.zeroTable = QStringLiteral("kh");
        customers.zeroColumns = list({"ysk", "jsk", "ytk", "jtk", "hje1"});
        c.push_back(customers);
        c.push_back(emptying(29, u"职员工资帐", 4, list({"ygzwz", "ygzwc"})));
        // This entry empties no table of its own. All of its work is the users branch in
        // ClearData.
        ClearingChoice users = emptying(30, u"系统用户设置", 5, {});
        users.users = true;
        c.push_back(users);
        c.push_back(emptying(32, u"系统信息设置", 5, list({"dwsz"})));
        return c;
    }();
    return choices;
}

// Choices run in catalogue order, not in the set's order. Numbers with no catalogue entry are
// ignored. An empty set runs no statement but still opens and commits the transaction.
void ClearData(TDM1& dm, const QSet<int>& boxes)
{
    QStringList touched;
    {
        Transaction transaction(dm.ADOC1);
        for (const ClearingChoice& choice : ClearingChoices()) {
            if (!boxes.contains(choice.box)) {
                continue;
            }
            if (!choice.zeroTable.isEmpty()) {
                QStringList sets;
                for (const QString& column : choice.zeroColumns) {
                    sets.append(column + QStringLiteral(" = 0"));
                }
                // The UPDATE has no WHERE, so every row is zeroed. For box 28 it reads "UPDATE kh
                // SET ysk = 0, jsk = 0, ytk = 0, jtk = 0, hje1 = 0".
                dm.ADOC1.execute(QStringLiteral("UPDATE ") + choice.zeroTable +
                                 QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")));
                touched.append(choice.zeroTable);
            }
            for (const QString& table : choice.emptied) {
                dm.ADOC1.execute(QStringLiteral("DELETE FROM ") + table);
                touched.append(table);
            }
            if (choice.users) {
                for (const QString& table : RightsTables()) {
                    // Every rights row whose yhm differs from AdministratorName is deleted, so the
                    // administrator keeps their rights. The name is bound as a parameter, not
                    // spliced into the text.
                    dm.ADOC1.execute(QStringLiteral("DELETE FROM ") + table +
                                         QStringLiteral(" WHERE yhm <> ?1"),
                                     {QString::fromUtf8(AdministratorName)});
                    touched.append(table);
                }
            }
        }
        // Commit is reached only after every statement has run. A DataError from execute leaves
        // the block first and passes on to the caller, and no dataset is reloaded.
        transaction.commit();
    }
    // One table can be touched by two choices, such as ghs by boxes 1 and 27. It is reloaded only
    // once.
    touched.removeDuplicates();
    for (const QString& table : touched) {
        showWholeTable(dm, table);
    }
}

TFsjqk1::TFsjqk1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fsjqk1"));
    setWindowTitle(QStringLiteral("数据清空"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setClientSize(460, 330);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Both vectors are indexed by page number, matching the tab order added below.
    std::vector<QGridLayout*> grids;
    std::vector<QVBoxLayout*> pages;
    for (int i = 0; i < PageCaptions().size(); ++i) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        auto* pageLayout = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        pageLayout->addLayout(grid);
        grids.push_back(grid);
        pages.push_back(pageLayout);
        PageControl1->addTab(page, PageCaptions().at(i));
    }
    // perPage counts the boxes placed on each page, so every page fills a three-column grid row by
    // row. The fourth box on a page lands at row 1, column 0.
    std::vector<int> perPage(grids.size(), 0);
    for (const ClearingChoice& choice : ClearingChoices()) {
        // choice.page indexes both the tab and perPage, so it must stay within the six pages built
        // above.
        auto* box = new CheckBox(choice.caption, PageControl1->widget(choice.page));
        box->setObjectName(QStringLiteral("CheckBox%1").arg(choice.box));
        int& n = perPage[std::size_t(choice.page)];
        grids[std::size_t(choice.page)]->addWidget(box, n / 3, n % 3);
        ++n;
        m_boxes.push_back(box);
    }
    // Adds a two-line dark-red note below a page's grid. It is used only for the ledger and system
    // pages.
    auto note = [&](int page, const char16_t* first, const char16_t* second) {
        QWidget* sheet = PageControl1->widget(page);
        auto* label = new QLabel(
            QString::fromUtf16(first) + QLatin1Char('\n') + QString::fromUtf16(second), sheet);
        label->setStyleSheet(QStringLiteral("color: #800000;"));
        pages[std::size_t(page)]->addSpacing(12);
        pages[std::size_t(page)]->addWidget(label);
    };
    note(4, u"说明：1、删除供应商/客户/员工资料时，与其对应的",
         u"供应商/客户/员工帐也会自动删除！");
    note(5, u"说明：1、一旦用户清空，其所具权限也随之清空",
         u"2、清空用户时，为确保软件能运行，“系统管理员”仍保留");
    // The stretch goes in after the notes, so each page's boxes and note stay packed at the top.
    for (QVBoxLayout* pageLayout : pages) {
        pageLayout->addStretch();
    }

    StaticText1 = new QLabel(
        QStringLiteral("提醒：“数据清空”关系到整个系统数据库的安全，请慎重操作！"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    StaticText4 =
        new QLabel(QStringLiteral("操作步骤:1、在各清空选项里打勾     2、点击“清空”即可"), this);
    StaticText4->setObjectName(QStringLiteral("StaticText4"));
    BitBtn1 = new BitBtn(QStringLiteral("全选"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new BitBtn(QStringLiteral("全否"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new BitBtn(QStringLiteral("清空"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn4 = new BitBtn(QStringLiteral("退出"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StaticText4);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFsjqk1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFsjqk1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFsjqk1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFsjqk1::BitBtn4Click);
}

// Looks the number up in the catalogue and returns the box at the same index, or nullptr for a
// number the catalogue lacks.
CheckBox* TFsjqk1::checkBox(int number) const
{
    const auto& choices = ClearingChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].box == number) {
            return m_boxes[i];
        }
    }
    return nullptr;
}

void TFsjqk1::tickAll(bool on)
{
    for (CheckBox* box : m_boxes) {
        box->setChecked(on);
    }
}

// Each showing starts on the first page with every box cleared, so ticks from an earlier visit
// never carry over.
void TFsjqk1::FormShow()
{
    PageControl1->setCurrentIndex(0);
    tickAll(false);
}

void TFsjqk1::BitBtn1Click()
{
    tickAll(true);
}

void TFsjqk1::BitBtn2Click()
{
    tickAll(false);
}

// The boxes are matched to catalogue entries by index, which relies on the constructor's
// one-box-per-entry order. On a DataError the ticks are kept and only the failure is shown. On
// success the boxes are cleared.
void TFsjqk1::BitBtn3Click()
{
    QSet<int> chosen;
    const auto& choices = ClearingChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (m_boxes[i]->isChecked()) {
            chosen.insert(choices[i].box);
        }
    }
    try {
        ClearData(*DM1, chosen);
    } catch (const DataError& error) {
        ShowWriteFailure(error);
        return;
    }
    ShowMessage(QStringLiteral("数据清空成功！"));
    tickAll(false);
}

// Closing only hides the dialog's work; nothing is cleared unless the operator pressed the
// clearing button.
void TFsjqk1::BitBtn4Click()
{
    close();
}
