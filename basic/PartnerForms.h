#pragma once

#include "basic/BasicRules.h"

#include "forms/Form.h"
#include "report/ReportForm.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPageSize>

#include <array>

class BitBtn;
class CheckBox;
class DBEdit;
class DBGrid;
class DBNavigator;
class Edit;
class QLabel;
class RadioGroup;
class ReportLabel;

class TPartnerList;
class TPartnerEditor;
class TPartnerBrowse;
class TPartnerQuery;
class TPartnerDelete;
class TPartnerBook;
class TPartnerCard;

// The supplier forms and their customer twins work alike; what each kind has of its
// own (names, texts, table, the twin forms it opens) stands here.
struct PartnerText {
    PartnerKind kind;
    QString rightsClass; // TFghsxx1, TFkhxx1
    QString word;        // 供应商, 客户
    QString listCaption; // 供应商资料
    QString shortLabel;  // 供应商简称
    QString fullLabel;   // 供应商全称
    QString newTitle;    // 新增供应商资料
    QString modifyTitle; // 修改供应商资料
    QString noteFirst;   // 说明：修改供应商信息时，与之对应
    QString noteSecond;  // 的其他模块里的供应商也随之改变！
    QString browseCaption;
    QString queryCaption;
    QString deleteCaption;
    QString forceBox;
    QString forceNote;
    QString shortEmpty; // 供应商简称不可为空，请补充！
    QString submitDone;
    QString saveDone;
    QString emptyModify;
    QString emptyBrowse;
    QString emptyDelete;
    QString emptyPrint;
    QString bookWord;        // 供应商通讯录
    QString cardWord;        // 供应商资料
    QString cardDesignTitle; // 供应商资料库
    QString deleteQuestion;
    QString deleteDone;
    QString deleteKept; // a single delete that documents stopped
    QPageSize::PageSizeId cardPaper;
    TPartnerEditor* (*editor)();
    TPartnerBrowse* (*browse)();
    TPartnerQuery* (*query)();
    TPartnerDelete* (*deleter)();
    TPartnerBook* (*book)();
    TPartnerCard* (*card)();
};

const PartnerText& SupplierTexts();
const PartnerText& CustomerTexts();

// The sixteen labels of a partner's columns (bm, then PartnerTextColumns), as the
// grid titles, the browse and query forms and the record card show them.
QStringList PartnerLabels(const PartnerText& text);
// bm, then PartnerTextColumns.
QStringList PartnerColumns();

// The partner list: the hub from which all work on one kind of partner starts.
class TPartnerList : public Form
{
    Q_OBJECT
public:
    TPartnerList(const PartnerText& text, const QString& objectName, QWidget* parent = nullptr);

    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 新增
    BitBtn* BitBtn2 = nullptr; // 修改
    BitBtn* BitBtn3 = nullptr; // 删除
    BitBtn* BitBtn5 = nullptr; // 查询
    BitBtn* BitBtn4 = nullptr; // 打印
    BitBtn* BitBtn8 = nullptr; // 浏览
    BitBtn* BitBtn7 = nullptr; // 导出
    BitBtn* BitBtn6 = nullptr; // 退出
    DBGrid* DBGrid1 = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();

private:
    Dataset& partners() const;
    const PartnerText& m_text;
};

// The partner editor, for new and changed partners. Its mode is its title text, which
// the list sets before every opening.
class TPartnerEditor : public Form
{
    Q_OBJECT
public:
    TPartnerEditor(const PartnerText& text, const QString& objectName, QWidget* parent = nullptr);

    QLabel* StaticText1 = nullptr;
    Edit* Edit1 = nullptr; // 编码(自动生成), read-only
    Edit* Edit2 = nullptr; // short name
    Edit* Edit3 = nullptr;
    Edit* Edit4 = nullptr;
    Edit* Edit5 = nullptr;
    Edit* Edit6 = nullptr;
    Edit* Edit7 = nullptr;
    Edit* Edit8 = nullptr;
    Edit* Edit9 = nullptr;
    Edit* Edit10 = nullptr;
    Edit* Edit11 = nullptr;
    Edit* Edit12 = nullptr;
    Edit* Edit13 = nullptr;
    Edit* Edit14 = nullptr;
    Edit* Edit15 = nullptr;
    Edit* Edit16 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 提交
    BitBtn* BitBtn5 = nullptr; // 保存
    BitBtn* BitBtn2 = nullptr; // 重填
    BitBtn* BitBtn3 = nullptr; // 打印
    BitBtn* BitBtn4 = nullptr; // 关闭
    DBNavigator* DBN1 = nullptr;

    // The sixteen edits in column order (bm .. bz).
    std::array<Edit*, 16> edits() const;
    QString EditorMode() const;
    void setEditorMode(const QString& title);
    // The sixteen columns of the partner dataset's current row into the edits.
    void loadCurrentRow();

protected:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

private:
    QStringList texts() const; // Edit2 .. Edit16
    Dataset& partners() const;
    const PartnerText& m_text;
};

// The browse form: one partner at a time, moving the list's current row.
class TPartnerBrowse : public Form
{
    Q_OBJECT
public:
    TPartnerBrowse(const PartnerText& text, const QString& objectName, QWidget* parent = nullptr);

    std::array<DBEdit*, 16> DBEdits{}; // DBEdit1 .. DBEdit16, bm .. bz
    BitBtn* BitBtn1 = nullptr;         // 第一单
    BitBtn* BitBtn2 = nullptr;         // 上一单
    BitBtn* BitBtn3 = nullptr;         // 下一单
    BitBtn* BitBtn4 = nullptr;         // 最后一单
    BitBtn* BitBtn5 = nullptr;         // 打印本单
    BitBtn* BitBtn6 = nullptr;         // 退出

protected:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

private:
    Dataset& partners() const;
    const PartnerText& m_text;
};

// The query form: its result becomes the list's rows.
class TPartnerQuery : public Form
{
    Q_OBJECT
public:
    TPartnerQuery(const PartnerText& text, const QString& objectName, QWidget* parent = nullptr);

    std::array<Edit*, 16> Edits{}; // Edit1 .. Edit16, bm .. bz
    BitBtn* BitBtn1 = nullptr;     // 查询全部
    BitBtn* BitBtn2 = nullptr;     // 定位查询
    BitBtn* BitBtn3 = nullptr;     // 取消

protected:
    void FormShow() override;
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    void clearEdits();
    const PartnerText& m_text;
};

// The delete form: the current partner or every listed one, keeping those that
// documents still name unless told otherwise.
class TPartnerDelete : public Form
{
    Q_OBJECT
public:
    TPartnerDelete(const PartnerText& text, const QString& objectName, QWidget* parent = nullptr);

    RadioGroup* RadioGroup1 = nullptr;
    CheckBox* CheckBox1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 确定
    BitBtn* BitBtn2 = nullptr; // 取消

protected:
    void FormShow() override;
    void BitBtn1Click();
    void BitBtn2Click();

private:
    const PartnerText& m_text;
};

// The address book: an A4 landscape list of the partners the list shows.
class TPartnerBook : public QObject, public ReportForm
{
    Q_OBJECT
public:
    TPartnerBook(const PartnerText& text, const QString& objectName, QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr;
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

// The record card: one partner's sixteen values, set by the print handlers.
class TPartnerCard : public QObject, public ReportForm
{
    Q_OBJECT
public:
    TPartnerCard(const PartnerText& text, const QString& objectName, QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    // The value labels QRLabel2, QRLabel19 .. QRLabel33, bm .. bz.
    std::array<ReportLabel*, 16> values{};

    // Fills the values and the title, then shows the preview.
    void PrintValues(const QStringList& sixteen);

private:
    const PartnerText& m_text;
};
