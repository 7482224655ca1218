/*
 * Builds the five windows and two printouts that serve one kind of partner. All of them are driven
 * by a shared PartnerText, which supplies captions, messages, the partner kind and factories for
 * the sibling forms. TPartnerList shows the partner dataset in a grid and opens the editor,
 * deleter, query, browser or printed book for it. The editor, browser and deleter work on the same
 * dataset from DM1, so the list's current row is the one they load, browse or delete. Every form
 * lays out the sixteen fields in the order given by PartnerLabels and PartnerColumns, and
 * partnerBoxes groups them by fixed index ranges.
 */
#include "basic/PartnerForms.h"

#include "basic/BasicUi.h"
#include "core/Rights.h"
#include "core/ShopReportHeader.h"
#include "core/Unitsjdc1.h"
#include "core/Unitdm1.h"

#include "forms/BrowseButtons.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"
#include "report/ReportColumns.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// Sixteen labels in field order; only the short and full name labels vary by partner kind. Indexes
// 0..15 here must match partnerBoxes' ranges and the card rows, so reordering them breaks all
// three.
QStringList PartnerLabels(const PartnerText& text)
{
    return {QStringLiteral("编码"),
            text.shortLabel,
            QStringLiteral("所属地区"),
            QStringLiteral("邮政编码"),
            text.fullLabel,
            QStringLiteral("联系人"),
            QStringLiteral("电话号码"),
            QStringLiteral("传真号码"),
            QStringLiteral("手机号码"),
            QStringLiteral("地址"),
            QStringLiteral("开户银行"),
            QStringLiteral("银行帐号"),
            QStringLiteral("税号"),
            QStringLiteral("网址"),
            QStringLiteral("电子信箱"),
            QStringLiteral("备注")};
}

QStringList PartnerColumns()
{
    // The code column "bm" comes first, so index 0 of the labels, columns and edits is always the
    // partner code.
    return QStringList{QStringLiteral("bm")} + PartnerTextColumns();
}

namespace
{

void toolWindow(Form& form, const QString& objectName, const QString& caption, int width,
                int height)
{
    form.setObjectName(objectName);
    form.setWindowTitle(caption);
    // A tool window with a title and a close button but no minimize button, unlike the list.
    form.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form.setClientSize(width, height);
}

// The three boxes of a partner's sixteen fields: basic (code, short name), contact
// (region .. address) and other (bank .. note).
template <class Control>
QLayout* partnerBoxes(const QStringList& labels, const std::array<Control*, 16>& controls,
                      QWidget* parent)
{
    // Adds labels[from..to] inclusive, so the ranges, the labels and the 16-entry control array
    // must agree.
    const auto box = [&](const QString& caption, int from, int to) {
        auto* group = new QGroupBox(caption, parent);
        auto* form = new QFormLayout(group);
        for (int i = from; i <= to; ++i) {
            form->addRow(labels[i], controls[std::size_t(i)]);
        }
        return group;
    };
    auto* layout = new QGridLayout;
    // Basic info sits top-left and other info below it, while the contact box spans both rows on
    // the right. Placement comes from the grid cells, not from the order of these calls.
    layout->addWidget(box(QStringLiteral("基本信息（必填项）"), 0, 1), 0, 0);
    layout->addWidget(box(QStringLiteral("其他信息（可填项）"), 10, 15), 1, 0);
    layout->addWidget(box(QStringLiteral("联系信息（可填项）"), 2, 9), 0, 1, 2, 1);
    return layout;
}

} // namespace

// ------------------------------------------------------------------ list

TPartnerList::TPartnerList(const PartnerText& text, const QString& objectName, QWidget* parent)
    : Form(parent), m_text(text)
{
    setObjectName(objectName);
    setWindowTitle(m_text.listCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(780, 480);
    // Fixed at the client size, so the window cannot be resized.
    setFixedSize(780, 480);

    auto* top = new QGroupBox(this);
    DBNavigator1 = Named(new DBNavigator(top), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    BitBtn1 = Named(new BitBtn(QStringLiteral("新增"), top), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("修改"), top), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("删除"), top), "BitBtn3");
    BitBtn5 = Named(new BitBtn(QStringLiteral("查询"), top), "BitBtn5");
    BitBtn4 = Named(new BitBtn(QStringLiteral("打印"), top), "BitBtn4");
    BitBtn8 = Named(new BitBtn(QStringLiteral("浏览"), top), "BitBtn8");
    BitBtn7 = Named(new BitBtn(QStringLiteral("导出"), top), "BitBtn7");
    BitBtn6 = Named(new BitBtn(QStringLiteral("退出"), top), "BitBtn6");
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(DBNavigator1);
    topRow->addStretch();
    // Buttons are added in display order, which differs from their number order: BitBtn5 comes
    // before BitBtn4, and BitBtn8 before BitBtn7.
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5, BitBtn4, BitBtn8, BitBtn7, BitBtn6}) {
        topRow->addWidget(b);
    }

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    std::vector<GridColumn> columns;
    const QStringList labels = PartnerLabels(m_text);
    const QStringList fields = PartnerColumns();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The code column is 40 wide and the rest are 90. labels is indexed by field position, so
        // PartnerColumns must not be longer than the sixteen labels.
        columns.push_back(GridColumn{fields[i], labels[i], i == 0 ? 40 : 90, true});
    }
    DBGrid1->setColumns(std::move(columns));
    // Without DM1 the navigator and grid stay unbound. The button handlers still dereference DM1
    // through partners(), so they need it set.
    if (DM1) {
        DBNavigator1->setDataSource(&PartnerDataSource(*DM1, m_text.kind));
        DBGrid1->setDataSource(&PartnerDataSource(*DM1, m_text.kind));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TPartnerList::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TPartnerList::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TPartnerList::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TPartnerList::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TPartnerList::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TPartnerList::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TPartnerList::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TPartnerList::BitBtn8Click);
}

Dataset& TPartnerList::partners() const
{
    // Looks the dataset up on each call rather than keeping it; DM1 must be non-null.
    return PartnerDataset(*DM1, m_text.kind);
}

void TPartnerList::FormShow()
{
    // Rights are applied before the dataset is reopened with the list query that the grid shows.
    ApplyOperationRights(*this, m_text.rightsClass);
    partners().reopenWith(PartnerListSql(m_text.kind));
}

void TPartnerList::FormClose()
{
    // The document editors' partner lookups read every partner again.
    partners().reopenWith(PartnerTableSql(m_text.kind));
}

void TPartnerList::BitBtn1Click()
{
    // The editor comes from the PartnerText factory. Its mode is its title, which the editor's
    // reset later compares against newTitle.
    TPartnerEditor& editor = *m_text.editor();
    editor.setEditorMode(m_text.newTitle);
    Dataset& list = partners();
    // Reopens the list, moves to its last row if there is one, and only then asks NextPartnerCode
    // for the code shown in the read-only Edit1.
    list.reopenWith(PartnerListSql(m_text.kind));
    if (!list.isEmpty()) {
        list.last();
    }
    editor.Edit1->setText(QString::number(NextPartnerCode(list)));
    // Clears the fifteen other fields so that nothing from an earlier edit remains.
    for (Edit* e : editor.edits()) {
        if (e != editor.Edit1) {
            e->clear();
        }
    }
    // New mode shows Submit and hides Save and the row navigator; BitBtn2Click does the reverse.
    editor.DBN1->hide();
    editor.BitBtn1->show();
    editor.BitBtn5->hide();
    ShowModal(editor);
}

void TPartnerList::BitBtn2Click()
{
    if (partners().isEmpty()) {
        Refuse(nullptr, m_text.emptyModify, QStringLiteral("修改警告"), MsgIcon::Warning);
        return;
    }
    TPartnerEditor& editor = *m_text.editor();
    editor.setEditorMode(m_text.modifyTitle);
    // Copies the list's current row into the edits, so the row selected in the grid is the one
    // edited.
    editor.loadCurrentRow();
    editor.BitBtn1->hide();
    editor.BitBtn5->show();
    editor.DBN1->show();
    ShowModal(editor);
}

void TPartnerList::BitBtn3Click()
{
    if (partners().isEmpty()) {
        Refuse(nullptr, m_text.emptyDelete, QStringLiteral("删除警告"), MsgIcon::Warning);
        return;
    }
    // TPartnerDelete checks for an empty list again before it deletes.
    ShowModal(*m_text.deleter());
}

void TPartnerList::BitBtn4Click()
{
    if (partners().isEmpty()) {
        Refuse(nullptr, m_text.emptyPrint, QStringLiteral("打印警告"), MsgIcon::Warning);
        return;
    }
    TPartnerBook& book = *m_text.book();
    // Passes the book's title label and its three footer labels to ShopReportHeader, together with
    // bookWord and the standard footer.
    ShopReportHeader(book, {book.QRLabel1, book.xi1, book.xi2, book.xi3}, m_text.bookWord,
                     FooterKind::Standard);
}

void TPartnerList::BitBtn5Click()
{
    // No empty check here, because the query's query-all button reloads every row.
    ShowModal(*m_text.query());
}

void TPartnerList::BitBtn6Click()
{
    close();
}

void TPartnerList::BitBtn7Click()
{
    if (partners().isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有数据可导出，请执行查询操作！"),
               QStringLiteral("导出警告"), MsgIcon::Warning);
        return;
    }
    ExportGridToExcel(*DBGrid1);
}

void TPartnerList::BitBtn8Click()
{
    if (partners().isEmpty()) {
        Refuse(nullptr, m_text.emptyBrowse, QStringLiteral("浏览警告"), MsgIcon::Warning);
        return;
    }
    ShowModal(*m_text.browse());
}

// ------------------------------------------------------------------ editor

TPartnerEditor::TPartnerEditor(const PartnerText& text, const QString& objectName, QWidget* parent)
    : Form(parent), m_text(text)
{
    // Opens titled for a new entry; setEditorMode retitles it before each showing.
    toolWindow(*this, objectName, m_text.newTitle, 620, 430);

    StaticText1 = Named(new QLabel(m_text.newTitle, this), "StaticText1");
    QFont titleFont = StaticText1->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    StaticText1->setFont(titleFont);
    StaticText1->setAlignment(Qt::AlignCenter);

    // Pointers to the sixteen members let one loop create them and name them Edit1..Edit16.
    Edit** members[16] = {&Edit1, &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,
                          &Edit9, &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16};
    for (int i = 0; i < 16; ++i) {
        *members[i] = new Edit(this);
        (*members[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    }
    // The code is generated, not typed: Edit1 is read-only, and its label is replaced just below.
    Edit1->setReadOnly(true);
    QStringList labels = PartnerLabels(m_text);
    labels[0] = QStringLiteral("编码(自动生成)");

    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), this), "BitBtn1");
    BitBtn5 = Named(new BitBtn(QStringLiteral("保存"), this), "BitBtn5");
    BitBtn2 = Named(new BitBtn(QStringLiteral("重填"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("打印"), this), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn4");
    DBN1 = Named(new DBNavigator(this), "DBN1");
    ShowMovingButtons(*DBN1);
    DBN1->button(NavButton::First)->setToolTip(QStringLiteral("第一位"));
    DBN1->button(NavButton::Prior)->setToolTip(QStringLiteral("上一位"));
    DBN1->button(NavButton::Next)->setToolTip(QStringLiteral("下一位"));
    DBN1->button(NavButton::Last)->setToolTip(QStringLiteral("最后一位"));
    if (DM1) {
        // DBN1 moves the shared partner dataset's cursor. Its clicked signal, connected below,
        // reloads the edits from the new row.
        DBN1->setDataSource(&PartnerDataSource(*DM1, m_text.kind));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addLayout(partnerBoxes(labels, edits(), this));
    auto* notes = new QVBoxLayout;
    notes->addWidget(new QLabel(m_text.noteFirst, this));
    notes->addWidget(new QLabel(m_text.noteSecond, this));
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(notes);
    bottom->addWidget(DBN1);
    bottom->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn5, BitBtn2, BitBtn3, BitBtn4}) {
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TPartnerEditor::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TPartnerEditor::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TPartnerEditor::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TPartnerEditor::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TPartnerEditor::BitBtn5Click);
    connect(DBN1, &DBNavigator::clicked, this, &TPartnerEditor::loadCurrentRow);
}

std::array<Edit*, 16> TPartnerEditor::edits() const
{
    // The array order is the field order, matching PartnerLabels and PartnerColumns index for
    // index.
    return {Edit1, Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,
            Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16};
}

QString TPartnerEditor::EditorMode() const
{
    // The mode is read back from the title label. newTitle and modifyTitle must therefore stay
    // distinct for BitBtn2Click's mode check to tell them apart.
    return StaticText1->text();
}

void TPartnerEditor::setEditorMode(const QString& title)
{
    setWindowTitle(title);
    StaticText1->setText(title);
}

Dataset& TPartnerEditor::partners() const
{
    return PartnerDataset(*DM1, m_text.kind);
}

QStringList TPartnerEditor::texts() const
{
    // Returns the fifteen field texts after the code, in column order. AppendPartner receives the
    // code separately as an int, and SavePartner receives no code.
    QStringList values;
    for (Edit* e : edits()) {
        if (e != Edit1) {
            values << e->text();
        }
    }
    return values;
}

void TPartnerEditor::loadCurrentRow()
{
    Dataset& list = partners();
    // An inactive or empty dataset leaves the edits unchanged.
    if (!list.active() || list.isEmpty()) {
        return;
    }
    const QStringList columns = PartnerColumns();
    const auto all = edits();
    // Indexes the sixteen edits by column position, so PartnerColumns must not have more than
    // sixteen entries.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        all[std::size_t(i)]->setText(list.field(columns[i]).asString());
    }
}

void TPartnerEditor::BitBtn1Click()
{
    // Only the short name is required. It is trimmed, so a name of blanks only is refused.
    if (Edit2->text().trimmed().isEmpty()) {
        Refuse(Edit2, m_text.shortEmpty, QStringLiteral("提交提示"), MsgIcon::Information);
        return;
    }
    try {
        // Edit1 holds the generated number as text; toInt gives 0 if that text is not a number.
        AppendPartner(*DM1, m_text.kind, Edit1->text().toInt(), texts());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    ShowMessage(m_text.submitDone);
    // After a successful append the form is reset. In new mode the reset asks NextPartnerCode for
    // a fresh code.
    BitBtn2Click();
}

void TPartnerEditor::BitBtn2Click()
{
    // Only new mode replaces the code. In modify mode Edit1 keeps the loaded row's code while the
    // other fields are cleared.
    if (EditorMode() == m_text.newTitle) {
        Edit1->setText(QString::number(NextPartnerCode(partners())));
    }
    for (Edit* e : edits()) {
        if (e != Edit1) {
            e->clear();
        }
    }
    Edit2->setFocus();
}

void TPartnerEditor::BitBtn3Click()
{
    if (Edit2->text().trimmed().isEmpty()) {
        Refuse(Edit2, m_text.shortEmpty, QStringLiteral("打印提示"), MsgIcon::Information);
        return;
    }
    // The card prints what the editor shows, saved or not.
    QStringList values;
    for (Edit* e : edits()) {
        values << e->text();
    }
    // Sixteen values including the code, in the order the card's rows expect.
    m_text.card()->PrintValues(values);
}

void TPartnerEditor::BitBtn4Click()
{
    close();
}

void TPartnerEditor::BitBtn5Click()
{
    if (Edit2->text().trimmed().isEmpty()) {
        Refuse(Edit2, m_text.shortEmpty, QStringLiteral("保存提示"), MsgIcon::Information);
        return;
    }
    try {
        // Save passes the fifteen texts and no code; which row is updated is left to SavePartner.
        SavePartner(*DM1, m_text.kind, texts());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    ShowMessage(m_text.saveDone);
}

// ------------------------------------------------------------------ browse

TPartnerBrowse::TPartnerBrowse(const PartnerText& text, const QString& objectName, QWidget* parent)
    : Form(parent), m_text(text)
{
    toolWindow(*this, objectName, m_text.browseCaption, 620, 400);

    // The sixteen DBEdits are created before binding, so the array is filled even when DM1 is
    // null.
    for (int i = 0; i < 16; ++i) {
        DBEdits[std::size_t(i)] = new DBEdit(this);
        DBEdits[std::size_t(i)]->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
    }
    if (DM1) {
        const QStringList columns = PartnerColumns();
        for (int i = 0; i < 16; ++i) {
            // Each DBEdit shows one column of the shared dataset's current row, so moving that
            // cursor updates all sixteen.
            DBEdits[std::size_t(i)]->setDataSource(&PartnerDataSource(*DM1, m_text.kind),
                                                   columns[i]);
        }
    }
    BitBtn1 = Named(new BitBtn(QStringLiteral("第一单"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("上一单"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("下一单"), this), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("最后一单"), this), "BitBtn4");
    BitBtn5 = Named(new BitBtn(QStringLiteral("打印本单"), this), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("退出"), this), "BitBtn6");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(m_text.browseCaption, this));
    layout->addLayout(partnerBoxes(PartnerLabels(m_text), DBEdits, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TPartnerBrowse::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TPartnerBrowse::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TPartnerBrowse::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TPartnerBrowse::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TPartnerBrowse::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TPartnerBrowse::BitBtn6Click);
}

Dataset& TPartnerBrowse::partners() const
{
    return PartnerDataset(*DM1, m_text.kind);
}

void TPartnerBrowse::BitBtn1Click()
{
    // All four moves pass the same four buttons to BrowseStep and differ only in direction.
    BrowseStep(partners(), {BitBtn1, BitBtn2, BitBtn3, BitBtn4}, BrowseMove::First);
}

void TPartnerBrowse::BitBtn2Click()
{
    BrowseStep(partners(), {BitBtn1, BitBtn2, BitBtn3, BitBtn4}, BrowseMove::Prior);
}

void TPartnerBrowse::BitBtn3Click()
{
    BrowseStep(partners(), {BitBtn1, BitBtn2, BitBtn3, BitBtn4}, BrowseMove::Next);
}

void TPartnerBrowse::BitBtn4Click()
{
    BrowseStep(partners(), {BitBtn1, BitBtn2, BitBtn3, BitBtn4}, BrowseMove::Last);
}

void TPartnerBrowse::BitBtn5Click()
{
    // Prints what the DBEdits display for the current row, code included.
    QStringList values;
    for (DBEdit* e : DBEdits) {
        values << e->text();
    }
    m_text.card()->PrintValues(values);
}

void TPartnerBrowse::BitBtn6Click()
{
    close();
}

// ------------------------------------------------------------------ query

TPartnerQuery::TPartnerQuery(const PartnerText& text, const QString& objectName, QWidget* parent)
    : Form(parent), m_text(text)
{
    toolWindow(*this, objectName, m_text.queryCaption, 620, 400);

    for (int i = 0; i < 16; ++i) {
        Edits[std::size_t(i)] = new Edit(this);
        Edits[std::size_t(i)]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    }
    BitBtn1 = Named(new BitBtn(QStringLiteral("查询全部"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("定位查询"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn3");
    setCancelButton(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(m_text.queryCaption, this));
    layout->addLayout(partnerBoxes(PartnerLabels(m_text), Edits, this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("请输入查询值（支持模糊查询）"), this));
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TPartnerQuery::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TPartnerQuery::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TPartnerQuery::BitBtn3Click);
}

void TPartnerQuery::clearEdits()
{
    for (Edit* e : Edits) {
        e->clear();
    }
}

void TPartnerQuery::FormShow()
{
    // Each showing starts with empty fields and the cursor in the code field.
    clearEdits();
    Edits[0]->setFocus();
}

void TPartnerQuery::BitBtn1Click()
{
    clearEdits();
    // Clears the fields and reloads with the full list query, the same one the list uses when it
    // is shown.
    PartnerDataset(*DM1, m_text.kind).reopenWith(PartnerListSql(m_text.kind));
    ShowMessage(QStringLiteral("查询完毕！"));
    close();
}

void TPartnerQuery::BitBtn2Click()
{
    QStringList texts;
    // All sixteen texts go to QueryPartners, including the code field and any fields left empty.
    for (Edit* e : Edits) {
        texts << e->text();
    }
    QueryPartners(*DM1, m_text.kind, texts);
    ShowMessage(QStringLiteral("查询完毕！"));
    close();
}

void TPartnerQuery::BitBtn3Click()
{
    close();
}

// ------------------------------------------------------------------ delete

TPartnerDelete::TPartnerDelete(const PartnerText& text, const QString& objectName, QWidget* parent)
    : Form(parent), m_text(text)
{
    toolWindow(*this, objectName, m_text.deleteCaption, 300, 220);

    RadioGroup1 = Named(new RadioGroup(QStringLiteral("删除选项"), this), "RadioGroup1");
    RadioGroup1->setItems({QStringLiteral("单个删除"), QStringLiteral("批量删除")});
    CheckBox1 = Named(new CheckBox(m_text.forceBox, this), "CheckBox1");
    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(CheckBox1);
    layout->addWidget(new QLabel(m_text.forceNote, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TPartnerDelete::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TPartnerDelete::BitBtn2Click);
}

void TPartnerDelete::FormShow()
{
    // Each showing resets to single delete with the force option off, so an earlier choice does
    // not carry over.
    RadioGroup1->setItemIndex(0);
    CheckBox1->setChecked(false);
}

void TPartnerDelete::BitBtn1Click()
{
    // Checked again here because this form deletes from the shared dataset itself.
    if (PartnerDataset(*DM1, m_text.kind).isEmpty()) {
        Refuse(nullptr, m_text.emptyDelete, QStringLiteral("删除警告"), MsgIcon::Warning);
        return;
    }
    if (!Confirm(m_text.deleteQuestion, ConfirmCaption())) {
        return;
    }
    // Index 1 selects the listed rows. Any other index, including no selection, means the current
    // row only.
    const DeleteScope scope =
        RadioGroup1->itemIndex() == 1 ? DeleteScope::Listed : DeleteScope::Current;
    DeleteOutcome outcome;
    try {
        outcome = DeletePartners(*DM1, m_text.kind, scope, CheckBox1->isChecked());
    } catch (const DataError& error) {
        // Nothing was deleted; the form stays open.
        ShowDataError(error);
        return;
    }
    // Only a single delete reports kept rows. For example, Current with kept 1 shows deleteKept,
    // while Listed with kept 3 still shows deleteDone. The form closes either way.
    if (scope == DeleteScope::Current && outcome.kept > 0) {
        Refuse(nullptr, m_text.deleteKept, QStringLiteral("删除警告"), MsgIcon::Warning);
    } else {
        ShowMessage(m_text.deleteDone);
    }
    close();
}

void TPartnerDelete::BitBtn2Click()
{
    close();
}

// ------------------------------------------------------------------ reports

TPartnerBook::TPartnerBook(const PartnerText& text, const QString& objectName, QObject* parent)
    : QObject(parent)
{
    setObjectName(objectName);
    Report& r = report();
    // Landscape A4 for the nine columns below, whose widths add up to 277.
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Landscape);
    r.setDocumentName(objectName);
    if (DM1) {
        r.setDataSource(&PartnerDataSource(*DM1, text.kind));
    }
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle right;
    right.align = TextAlign::Right;
    r.title().setHeight(20);
    // Left empty here; ShopReportHeader fills it when the list prints.
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期  "), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    // Nine of the sixteen fields. Region, postcode, full name, tax number, website, email and note
    // are left out of the book.
    AddReportColumns(r,
                     {
                         {QStringLiteral("编码"), QStringLiteral("bm"), 15},
                         {text.shortLabel, QStringLiteral("jc"), 35},
                         {QStringLiteral("联系人"), QStringLiteral("lxr"), 22},
                         {QStringLiteral("电话号码"), QStringLiteral("dh"), 30},
                         {QStringLiteral("传真号码"), QStringLiteral("cz"), 30},
                         {QStringLiteral("手机号码"), QStringLiteral("sj"), 30},
                         {QStringLiteral("地址"), QStringLiteral("dz"), 50},
                         {QStringLiteral("开户银行"), QStringLiteral("khh"), 35},
                         {QStringLiteral("银行帐号"), QStringLiteral("yhzh"), 30},
                     },
                     FramedColumnStyles());

    r.pageFooter().setHeight(8);
    // Three footer labels side by side at x 0, 110 and 160, ending at 240; ShopReportHeader
    // supplies their text.
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 110, 6));
    xi2 = &r.pageFooter().addLabel(QRectF(110, 1, 50, 6));
    xi3 = &r.pageFooter().addLabel(QRectF(160, 1, 80, 6));
    // The page number is pinned to the right edge of the body.
    r.pageFooter().addSystemData(QRectF(width - 30, 1, 30, 6), SystemData::PageNumber,
                                 QStringLiteral("NO："), right);
}

TPartnerCard::TPartnerCard(const PartnerText& text, const QString& objectName, QObject* parent)
    : QObject(parent), m_text(text)
{
    setObjectName(objectName);
    Report& r = report();
    // Paper size comes from the PartnerText; the card has no data source.
    r.setPageSize(text.cardPaper);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(objectName);
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle right;
    right.align = TextAlign::Right;
    TextStyle caption;
    caption.bold = true;
    caption.frame = FrameSides::all();
    TextStyle value;
    value.frame = FrameSides::all();

    // Everything stands in the title band: the card has no dataset and no footer.
    const double rowHeight = 8;
    const double top = 22;
    // 22 for the heading, plus 16 rows of 8, plus 2, makes 152. Row i starts at 22 + 8i, so the
    // last row spans 142..150.
    r.title().setHeight(top + 16 * rowHeight + 2);
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), text.cardDesignTitle, title);
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印时间："), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QStringList labels = PartnerLabels(text);
    const double captionWidth = 35;
    for (int i = 0; i < 16; ++i) {
        const double y = top + i * rowHeight;
        // The caption column starts at x 10 and is 35 wide. The value fills from 45 to width - 10,
        // leaving a margin of 10 on each side.
        r.title().addLabel(QRectF(10, y, captionWidth, rowHeight), labels[i], caption);
        values[std::size_t(i)] = &r.title().addLabel(
            QRectF(10 + captionWidth, y, width - 20 - captionWidth, rowHeight), QString(), value);
    }
}

void TPartnerCard::PrintValues(const QStringList& sixteen)
{
    for (int i = 0; i < 16; ++i) {
        // QStringList::value gives an empty string past the end, so a shorter list leaves the last
        // rows blank.
        values[std::size_t(i)]->setText(sixteen.value(i));
    }
    // Only the title label goes to ShopReportHeader, with no footer.
    ShopReportHeader(*this, {QRLabel1}, m_text.cardWord, FooterKind::None);
}
