/*
 * Sets up the colour list as a TReferenceList driven entirely by one ReferenceListText.
 * ysszListText fills it with the window's captions, size, dataset and data source, its single
 * column and edit, and its messages, and the constructor passes it to the base class.
 */
#include "basic/Unityssz1.h"

TFyssz1* Fyssz1 = nullptr;

namespace
{

ReferenceListText ysszListText()
{
    ReferenceListText t;
    t.formClass = QStringLiteral("TFyssz1");
    t.objectName = QStringLiteral("Fyssz1");
    t.caption = QStringLiteral("颜色资料");
    t.groupCaption = QStringLiteral("新增颜色");
    t.title = QStringLiteral("颜色资料设置");
    t.dataset = &TDM1::ATyssz1;
    t.dataSource = &TDM1::DSyssz1;
    // The grid column and the only edit both use the field mc.
    t.columns = {{.field = QStringLiteral("mc"), .title = QStringLiteral("颜色"), .width = 200}};
    t.edits = {{.label = QStringLiteral("颜色名称"),
                .column = QStringLiteral("mc"),
                .emptyMessage = QStringLiteral("颜色不可为空，请输入！")}};
    t.brandEntry = false;
    t.categoryEmptyMessage = QString();
    t.duplicateMessage = QStringLiteral("该颜色已存在,请重新输入！");
    t.successMessage = QStringLiteral("该颜色提交成功！");
    t.emptyDeleteMessage = QStringLiteral("没有颜色可删除！");
    t.deleteQuestion = QStringLiteral("确实要删除该颜色吗？");
    t.exportNeedsRows = false;
    t.escCloses = false;
    t.width = 300;
    t.height = 400;
    return t;
}

} // namespace

// A fresh set of texts is built for each form constructed.
TFyssz1::TFyssz1(QWidget* parent) : TReferenceList(ysszListText(), parent) {}
