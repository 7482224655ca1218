#pragma once

#include "documents/DocumentList.h"

class BitBtn;
class DBGrid;
class DBNavigator;
class Edit;

// The purchase return list: the hub of purchase returns and exchanges over DM1.AQcgtz.
class TFcgtk1 final : public TDocumentList
{
    Q_OBJECT
public:
    explicit TFcgtk1(QWidget* parent = nullptr);

    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 新增
    BitBtn* BitBtn2 = nullptr; // 修改
    BitBtn* BitBtn3 = nullptr; // 删除
    BitBtn* BitBtn5 = nullptr; // 查询
    BitBtn* BitBtn4 = nullptr; // 打印
    BitBtn* BitBtn8 = nullptr; // 浏览
    BitBtn* BitBtn9 = nullptr; // 导出
    BitBtn* BitBtn7 = nullptr; // 现在退款
    BitBtn* BitBtn6 = nullptr; // 退出
    DBGrid* DBGrid1 = nullptr;
    Edit* Edit2 = nullptr; // 商品合计款
    Edit* Edit3 = nullptr; // 应退款
    Edit* Edit4 = nullptr; // 已退款
    Edit* Edit5 = nullptr; // 本次退款
    Edit* Edit6 = nullptr; // 欠款

    void BitBtn1Click() { NewClick(); }
    void BitBtn2Click() { ModifyClick(); }
    void BitBtn3Click() { DeleteClick(); }
    void BitBtn4Click() { PrintClick(); }
    void BitBtn5Click() { QueryClick(); }
    void BitBtn6Click() { close(); }
    void BitBtn7Click() { PayClick(); }
    void BitBtn8Click() { BrowseClick(); }
    void BitBtn9Click() { ExportClick(); }
    void DBGrid1DblClick() { GridDblClick(); }

protected:
    void OpenEditorForNew() override;
    void OpenEditorForModify() override;
    void PrintList() override;
};

extern TFcgtk1* Fcgtk1;
