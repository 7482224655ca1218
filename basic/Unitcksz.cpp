/*
 * Defines the warehouse list. It is a TReferenceList over the warehouse table, with a
 * name-and-description grid, a required name entry and an optional description entry.
 */
#include "basic/Unitcksz.h"

TFcksz* Fcksz = nullptr;

namespace
{

ReferenceListText ckszListText()
{
    ReferenceListText t;
    t.formClass = QStringLiteral("TFcksz");
    t.objectName = QStringLiteral("Fcksz");
    t.caption = QStringLiteral("仓库资料");
    t.groupCaption = QStringLiteral("新增仓库");
    t.title = QString();
    // The pointers-to-members let the base resolve the table and source on DM1 at use time.
    t.dataset = &TDM1::ATcksz1;
    t.dataSource = &TDM1::DScksz1;
    t.columns = {
        {.field = QStringLiteral("mc"), .title = QStringLiteral("仓库名称"), .width = 120},
        {.field = QStringLiteral("sm"), .title = QStringLiteral("仓库说明"), .width = 180}};
    t.edits = {{.label = QStringLiteral("仓库名称"),
                .column = QStringLiteral("mc"),
                .emptyMessage = QStringLiteral("仓库名称不可为空，请输入！")},
               {.label = QStringLiteral("仓库说明"), .column = QStringLiteral("sm")}};
    // Brand mode stays off, so there is no category combo or copy box.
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

// The text is built per construction and moved into the base.
TFcksz::TFcksz(QWidget* parent) : TReferenceList(ckszListText(), parent) {}
