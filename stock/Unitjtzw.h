/*
 * Declares the transfer list form, which adds only its widgets and click slots to TDocumentList.
 * Each slot forwards to one base action, except exit, which closes the form directly. The three
 * protected overrides are where the base hands off opening the editor for a new or changed
 * transfer and printing the list.
 */
#pragma once

#include "documents/DocumentList.h"

class BitBtn;
class DBGrid;
class DBNavigator;
class Edit;

// The stock transfer list: the hub of transfers over DM1.AQjtzz.
class TFjtzw final : public TDocumentList
{
    Q_OBJECT
public:
    explicit TFjtzw(QWidget* parent = nullptr);

    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 新增
    BitBtn* BitBtn2 = nullptr; // 修改
    BitBtn* BitBtn3 = nullptr; // 删除
    BitBtn* BitBtn5 = nullptr; // 查询
    BitBtn* BitBtn4 = nullptr; // 打印
    BitBtn* BitBtn7 = nullptr; // 浏览
    BitBtn* BitBtn8 = nullptr; // 导出
    BitBtn* BitBtn6 = nullptr; // 退出
    DBGrid* DBGrid1 = nullptr;
    Edit* Edit1 = nullptr; // 总计:合计金额

    void BitBtn1Click() { NewClick(); }
    void BitBtn2Click() { ModifyClick(); }
    void BitBtn3Click() { DeleteClick(); }
    void BitBtn4Click() { PrintClick(); }
    void BitBtn5Click() { QueryClick(); }
    void BitBtn6Click() { close(); }
    void BitBtn7Click() { BrowseClick(); }
    void BitBtn8Click() { ExportClick(); }
    void DBGrid1DblClick() { GridDblClick(); }

protected:
    void OpenEditorForNew() override;
    void OpenEditorForModify() override;
    void PrintList() override;
};

extern TFjtzw* Fjtzw;
