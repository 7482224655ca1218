/*
 * Sets up the shared reference-list form for brands. The text bundle built here gives the
 * captions, a two-column grid of category and brand over ATppsz1, one required brand edit with a
 * category choice, and the messages for empty, duplicate, saved and deleted entries.
 */
#include "basic/Unitppsz1.h"

TFppsz1* Fppsz1 = nullptr;

namespace
{

ReferenceListText ppszListText()
{
    ReferenceListText t;
    t.formClass = QStringLiteral("TFppsz1");
    t.objectName = QStringLiteral("Fppsz1");
    t.caption = QStringLiteral("品牌资料");
    t.groupCaption = QStringLiteral("新增品牌");
    t.title = QStringLiteral("品牌资料设置");
    // Pointers to members of TDM1, so they are resolved against a data-module object wherever the
    // base form uses them.
    t.dataset = &TDM1::ATppsz1;
    t.dataSource = &TDM1::DSppsz1;
    t.columns = {{.field = QStringLiteral("lb"), .title = QStringLiteral("类别"), .width = 100},
                 {.field = QStringLiteral("pp"), .title = QStringLiteral("品牌"), .width = 150}};
    t.edits = {{.label = QStringLiteral("品牌"),
                .column = QStringLiteral("pp"),
                .emptyMessage = QStringLiteral("品牌不可为空，请输入！")}};
    // Set together with the category message below; the configuration list turns both off.
    t.brandEntry = true;
    t.categoryEmptyMessage = QStringLiteral("类别不可为空，请选择！");
    t.duplicateMessage = QStringLiteral("该品牌已存在,请重新输入！");
    t.successMessage = QStringLiteral("该品牌提交成功！");
    t.emptyDeleteMessage = QStringLiteral("没有品牌可删除！");
    t.deleteQuestion = QStringLiteral("确实要删除该品牌吗？");
    t.exportNeedsRows = true;
    t.escCloses = false;
    t.width = 340;
    t.height = 460;
    return t;
}

} // namespace

TFppsz1::TFppsz1(QWidget* parent) : TReferenceList(ppszListText(), parent) {}
