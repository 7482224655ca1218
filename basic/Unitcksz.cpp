#include "basic/Unitcksz.h"

TFcksz* Fcksz = nullptr;

namespace
{

ReferenceListText listText()
{
    ReferenceListText t;
    t.formClass = QStringLiteral("TFcksz");
    t.objectName = QStringLiteral("Fcksz");
    t.caption = QStringLiteral("仓库资料");
    t.groupCaption = QStringLiteral("新增仓库");
    t.title = QString();
    t.dataset = &TDM1::ATcksz1;
    t.dataSource = &TDM1::DScksz1;
    t.columns = {{QStringLiteral("mc"), QStringLiteral("仓库名称"), 120},
                 {QStringLiteral("sm"), QStringLiteral("仓库说明"), 180}};
    t.edits = {{QStringLiteral("仓库名称"), QStringLiteral("mc"),
                QStringLiteral("仓库名称不可为空，请输入！")},
               {QStringLiteral("仓库说明"), QStringLiteral("sm"), {}}};
    t.brandEntry = false;
    t.categoryEmptyMessage = QString();
    t.duplicateMessage = QStringLiteral("该仓库已存在,请重新输入！");
    t.successMessage = QStringLiteral("该仓库提交成功！");
    t.emptyDeleteMessage = QStringLiteral("没有仓库可删除！");
    t.deleteQuestion = QStringLiteral("确实要删除该仓库吗？");
    t.exportNeedsRows = true;
    t.escCloses = true;
    t.width = 360;
    t.height = 420;
    return t;
}

} // namespace

TFcksz::TFcksz(QWidget* parent) : TReferenceList(listText(), parent) {}
