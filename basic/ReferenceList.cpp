/*
 * Implements the shared reference-list form. The constructor builds the grid, navigator, entry box
 * and buttons from a ReferenceListText, binding the grid and navigator to the DM1 member that the
 * text names. Showing the form applies operation rights when a form class is given, clears any
 * filter, reopens the table and resets the entry box; closing clears the filter again. Submitting
 * checks the required entries and refuses a duplicate. It then appends and posts the row, and
 * cancels it on a DataError. Delete and export go through shared helpers, using the text's
 * messages.
 */
#include "basic/ReferenceList.h"

#include "basic/BasicRules.h"
#include "basic/BasicUi.h"
#include "core/Rights.h"
#include "core/Unitsjdc1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TReferenceList::TReferenceList(ReferenceListText text, QWidget* parent)
    : Form(parent), m_text(std::move(text))
{
    setObjectName(m_text.objectName);
    setWindowTitle(m_text.caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(m_text.width, m_text.height);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    std::vector<GridColumn> columns;
    for (const auto& c : m_text.columns) {
        columns.push_back(GridColumn{c.field, c.title, c.width, true});
    }
    DBGrid1->setColumns(std::move(columns));
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    if (DM1) {
        // The pointer-to-member chosen by the text is resolved on DM1, e.g. &TDM1::DScksz1 for the
        // warehouse list.
        DBGrid1->setDataSource(DM1->*m_text.dataSource);
        DBNavigator1->setDataSource(DM1->*m_text.dataSource);
    }

    GroupBox1 = Named(new QGroupBox(m_text.groupCaption, this), "GroupBox1");
    auto* entries = new QFormLayout;
    if (m_text.brandEntry) {
        ComboBox1 = Named(new ComboBox(GroupBox1), "ComboBox1");
        ComboBox1->addItems(GoodsCategories());
        entries->addRow(QStringLiteral("类别"), ComboBox1);
    }
    // Only the first two entries get an edit, stored in Edit1 and Edit2. The text is expected to
    // have one or two entries, since submit reads edits.front() and Edit1.
    for (std::size_t i = 0; i < m_text.edits.size() && i < 2; ++i) {
        auto* edit = new Edit(GroupBox1);
        edit->setObjectName(i == 0 ? QStringLiteral("Edit1") : QStringLiteral("Edit2"));
        (i == 0 ? Edit1 : Edit2) = edit;
        entries->addRow(m_text.edits[i].label, edit);
    }
    if (m_text.brandEntry) {
        CheckBox1 = Named(new CheckBox(QStringLiteral("复制本条信息"), GroupBox1), "CheckBox1");
        entries->addRow(CheckBox1);
        auto* note =
            new QLabel(QStringLiteral("（如下条信息与本条信息类似，可选择此项）"), GroupBox1);
        note->setWordWrap(true);
        entries->addRow(note);
    }
    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), GroupBox1), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("重填"), GroupBox1), "BitBtn2");
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    entryButtons->addWidget(BitBtn1);
    entryButtons->addWidget(BitBtn2);
    auto* box = new QVBoxLayout(GroupBox1);
    box->addLayout(entries);
    box->addLayout(entryButtons);

    BitBtn4 = Named(new BitBtn(QStringLiteral("删除"), this), "BitBtn4");
    BitBtn5 = Named(new BitBtn(QStringLiteral("导出"), this), "BitBtn5");
    BitBtn3 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn3");
    // With escCloses set, pressing Esc acts as 关闭.
    if (m_text.escCloses) {
        setCancelButton(BitBtn3);
    }

    auto* layout = new QVBoxLayout(this);
    if (!m_text.title.isEmpty()) {
        layout->addWidget(TitleLabel(m_text.title, this));
    }
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBNavigator1);
    layout->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn3);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TReferenceList::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TReferenceList::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TReferenceList::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TReferenceList::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TReferenceList::BitBtn5Click);
}

// Resolves the dataset member anew on each call and dereferences DM1 without a check, so showing
// the form and every handler need DM1 to exist.
Dataset& TReferenceList::list() const
{
    return *(DM1->*m_text.dataset);
}

Edit* TReferenceList::entryEdit(std::size_t index) const
{
    // Any index above 0 maps to Edit2.
    return index == 0 ? Edit1 : Edit2;
}

void TReferenceList::FormShow()
{
    // A list with an empty form class skips the rights step entirely.
    if (!m_text.formClass.isEmpty()) {
        ApplyOperationRights(*this, m_text.formClass);
    }
    // The filter is cleared and the table reopened before the entry box is reset, so the grid
    // starts on the full list.
    ClearFilterAndOpen(list());
    BitBtn2Click();
}

void TReferenceList::FormClose()
{
    // The other forms that share the table get the full list back.
    ClearFilterAndOpen(list());
}

void TReferenceList::BitBtn2Click()
{
    // Brands also go back to the first category, lose the copy tick and put focus on the category;
    // other lists focus Edit1.
    for (std::size_t i = 0; i < m_text.edits.size(); ++i) {
        entryEdit(i)->clear();
    }
    if (m_text.brandEntry) {
        ComboBox1->setItemIndex(0);
        CheckBox1->setChecked(false);
        ComboBox1->setFocus();
    } else {
        Edit1->setFocus();
    }
}

void TReferenceList::BitBtn1Click()
{
    // A category made only of spaces counts as empty.
    if (m_text.brandEntry && ComboBox1->text().trimmed().isEmpty()) {
        Refuse(ComboBox1, m_text.categoryEmptyMessage, QStringLiteral("提交提示"),
               MsgIcon::Information);
        return;
    }
    for (std::size_t i = 0; i < m_text.edits.size(); ++i) {
        const auto& entry = m_text.edits[i];
        // An entry with no emptyMessage is optional, e.g. a blank warehouse description passes.
        if (!entry.emptyMessage.isEmpty() && entryEdit(i)->text().trimmed().isEmpty()) {
            Refuse(entryEdit(i), entry.emptyMessage, QStringLiteral("提交提示"),
                   MsgIcon::Information);
            return;
        }
    }

    // Only the first entry, plus the category for brands, decides duplicates. For example, a
    // second warehouse whose trimmed name matches is refused whatever its description.
    std::vector<TrimmedMatch> match{{m_text.edits.front().column, Edit1->text()}};
    if (m_text.brandEntry) {
        match.push_back({QStringLiteral("lb"), ComboBox1->text()});
    }
    if (LocateTrimmed(list(), match)) {
        Refuse(Edit1, m_text.duplicateMessage, QStringLiteral("提交警告"), MsgIcon::Warning);
        return;
    }

    Dataset& table = list();
    // Only DataError is caught. The appended row is then cancelled so the table does not stay in
    // insert state, and the entry box keeps its text for correction.
    try {
        table.append();
        if (m_text.brandEntry) {
            table.field(QStringLiteral("lb")).setAsString(ComboBox1->text());
        }
        for (std::size_t i = 0; i < m_text.edits.size(); ++i) {
            // Values are stored as typed, untrimmed, even though the checks above compared trimmed
            // text.
            table.field(m_text.edits[i].column).setAsString(entryEdit(i)->text());
        }
        table.post();
    } catch (const DataError& error) {
        table.cancel();
        ShowDataError(error);
        return;
    }
    ShowMessage(m_text.successMessage);

    // Without the copy tick, the whole box is cleared for a fresh entry.
    if (m_text.brandEntry && CheckBox1->isChecked()) {
        // The next brand of the same category is typed over the last.
        Edit1->setFocus();
        Edit1->selectAll();
    } else {
        BitBtn2Click();
    }
}

void TReferenceList::BitBtn3Click()
{
    close();
}

void TReferenceList::BitBtn4Click()
{
    // The empty-table message and the confirmation question come from the text.
    DeleteCurrentRow(list(), m_text.emptyDeleteMessage, m_text.deleteQuestion);
}

void TReferenceList::BitBtn5Click()
{
    // A list with exportNeedsRows false exports even an empty grid.
    if (m_text.exportNeedsRows && list().isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有数据可导出！"), QStringLiteral("导出警告"),
               MsgIcon::Warning);
        return;
    }
    ExportGridToExcel(*DBGrid1);
}
