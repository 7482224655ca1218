/*
 * Sets up the shared reference-list form for configuration names. It uses one column mc over
 * ATpzsz1 and one required edit, with no brand or category entry. It also supplies the duplicate,
 * success and delete messages.
 */
#include "basic/Unitsjpzsz1.h"

TFsjpzsz1* Fsjpzsz1 = nullptr;

namespace
{

ReferenceListText sjpzszListText()
{
    ReferenceListText t;
    // Left empty, whereas the brand list passes its class name here.
    t.formClass = QString();
    t.objectName = QStringLiteral("Fsjpzsz1");
    t.caption = QStringLiteral("配置资料");
    t.groupCaption = QStringLiteral("新增配置");
    t.title = QStringLiteral("配置资料设置");
    t.dataset = &TDM1::ATpzsz1;
    t.dataSource = &TDM1::DSpzsz1;
    t.columns = {{.field = QStringLiteral("mc"), .title = QStringLiteral("配置"), .width = 200}};
    t.edits = {{.label = QStringLiteral("配置名称"),
                .column = QStringLiteral("mc"),
                .emptyMessage = QStringLiteral("配置不可为空，请输入！")}};
    t.brandEntry = false;
    // Empty because no category is chosen on this list.
    t.categoryEmptyMessage = QString();
    t.duplicateMessage = QStringLiteral("该配置已存在,请重新输入！");
    t.successMessage = QStringLiteral("该配置提交成功！");
    t.emptyDeleteMessage = QStringLiteral("没有配置可删除！");
    t.deleteQuestion = QStringLiteral("确实要删除该配置吗？");
    t.exportNeedsRows = true;
    t.escCloses = false;
    t.width = 300;
    t.height = 400;
    return t;
}

} // namespace

TFsjpzsz1::TFsjpzsz1(QWidget* parent) : TReferenceList(sjpzszListText(), parent) {}
