#pragma once

#include "core/Unitdm1.h"

#include "forms/Form.h"

#include <QtCore/QString>

#include <vector>

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBNavigator;
class Edit;
class QGroupBox;

// What one reference list (colours, brands, configurations, warehouses) has of its own.
struct ReferenceListText {
    struct Entry {
        QString label;
        QString column;
        QString emptyMessage{}; // empty: the entry is optional
    };
    struct GridColumnText {
        QString field;
        QString title;
        int width;
    };

    QString formClass;  // for the operation rights; empty: the list has none
    QString objectName; // Fyssz1 ...
    QString caption;
    QString groupCaption;
    QString title; // empty: no title label
    Dataset* TDM1::*dataset;
    DataSource* TDM1::*dataSource;
    std::vector<GridColumnText> columns;
    std::vector<Entry> edits;     // Edit1, Edit2
    bool brandEntry = false;      // ComboBox1 category and CheckBox1 copy before the edits
    QString categoryEmptyMessage; // brands
    QString duplicateMessage;
    QString successMessage;
    QString emptyDeleteMessage;
    QString deleteQuestion;
    bool exportNeedsRows = true;
    bool escCloses = false; // "关闭" is also the Esc button
    int width = 360;
    int height = 400;
};

// The pattern the four reference lists follow: a read-only grid over the list's table,
// a navigator, an entry box with "提交" and "重填", and "删除", "导出", "关闭". A stored
// entry is never edited; only the add guards uniqueness, on trimmed texts.
class TReferenceList : public Form
{
    Q_OBJECT
public:
    explicit TReferenceList(ReferenceListText text, QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    ComboBox* ComboBox1 = nullptr; // brands only
    Edit* Edit1 = nullptr;
    Edit* Edit2 = nullptr;         // warehouses only
    CheckBox* CheckBox1 = nullptr; // brands only
    BitBtn* BitBtn1 = nullptr;     // 提交
    BitBtn* BitBtn2 = nullptr;     // 重填
    BitBtn* BitBtn3 = nullptr;     // 关闭
    BitBtn* BitBtn4 = nullptr;     // 删除
    BitBtn* BitBtn5 = nullptr;     // 导出

    const ReferenceListText& text() const { return m_text; }

protected:
    void FormShow() override;
    void FormClose() override;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

private:
    Dataset& list() const;
    Edit* entryEdit(std::size_t index) const;

    ReferenceListText m_text;
};
