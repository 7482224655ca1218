/*
 * Builds the two PartnerText tables, one for suppliers and one for customers. The shared partner
 * forms read their kind, rights class, captions, messages, card paper and twin forms from these
 * tables. Each table is a function-local static, so it is built once on the first call and then
 * handed out by reference, which is what the forms' const PartnerText& members hold. The form
 * accessors are captureless lambdas stored as plain function pointers. They read the global form
 * pointers when called, not when the table is built, so a table made before the forms exist still
 * finds them later and returns null while a global is still null.
 */
#include "basic/PartnerForms.h"

#include "basic/Unitcxghs.h"
#include "basic/Unitcxkh.h"
#include "basic/Unitdyghs1.h"
#include "basic/Unitdyghs2.h"
#include "basic/Unitdykh1.h"
#include "basic/Unitdykh2.h"
#include "basic/Unitllghs1.h"
#include "basic/Unitllkh1.h"
#include "basic/Unitscghs.h"
#include "basic/Unitsckh.h"
#include "basic/Unittjghs1.h"
#include "basic/Unittjkh1.h"

const PartnerText& SupplierTexts()
{
    // The language initialises this static once, on the first call, even with concurrent callers,
    // and it lives until program exit. Every form built from it can therefore keep a reference to
    // it. Each accessor upcasts a concrete supplier form, such as TFcxghs, to the shared base the
    // partner code works with.
    static const PartnerText text{
        .kind = PartnerKind::Supplier,
        .rightsClass = QStringLiteral("TFghsxx1"),
        .word = QStringLiteral("供应商"),
        .listCaption = QStringLiteral("供应商资料"),
        .shortLabel = QStringLiteral("供应商简称"),
        .fullLabel = QStringLiteral("供应商全称"),
        .newTitle = QStringLiteral("新增供应商资料"),
        .modifyTitle = QStringLiteral("修改供应商资料"),
        .noteFirst = QStringLiteral("说明：修改供应商信息时，与之对应"),
        .noteSecond = QStringLiteral("的其他模块里的供应商也随之改变！"),
        .browseCaption = QStringLiteral("浏览供应商资料"),
        .queryCaption = QStringLiteral("查询供应商资料"),
        .deleteCaption = QStringLiteral("删除供应商"),
        .forceBox = QStringLiteral("同时删除已发生往来业务的供应商"),
        .forceNote = QStringLiteral("默认不删除已发生往来业务的供应商"),
        .shortEmpty = QStringLiteral("供应商简称不可为空，请补充！"),
        .submitDone = QStringLiteral("该供应商资料提交成功！"),
        .saveDone = QStringLiteral("该供应商资料修改成功！"),
        .emptyModify = QStringLiteral("没有供应商可修改！"),
        .emptyBrowse = QStringLiteral("没有供应商可浏览！"),
        .emptyDelete = QStringLiteral("没有供应商可删除！"),
        .emptyPrint = QStringLiteral("没有供应商资料可打印！"),
        .bookWord = QStringLiteral("供应商通讯录"),
        .cardWord = QStringLiteral("供应商资料"),
        .cardDesignTitle = QStringLiteral("供应商资料库"),
        .deleteQuestion = QStringLiteral("确实要删除该供应商吗？"),
        .deleteDone = QStringLiteral("供应商删除成功！"),
        .deleteKept = QStringLiteral("该供应商已发生往来业务，未删除！"),
        .cardPaper = QPageSize::A4Small,
        .editor = [] { return static_cast<TPartnerEditor*>(Ftjghs1); },
        .browse = [] { return static_cast<TPartnerBrowse*>(Fllghs1); },
        .query = [] { return static_cast<TPartnerQuery*>(Fcxghs); },
        .deleter = [] { return static_cast<TPartnerDelete*>(Fscghs); },
        .book = [] { return static_cast<TPartnerBook*>(Fdyghs1); },
        .card = [] { return static_cast<TPartnerCard*>(Fdyghs2); },
    };
    return text;
}

const PartnerText& CustomerTexts()
{
    // The fields are the same as in the supplier table. What differs is the customer wording, the
    // rights class TFkhxx1, the card paper (A4 here, A4Small for suppliers) and the customer form
    // globals returned by the accessors.
    static const PartnerText text{
        .kind = PartnerKind::Customer,
        .rightsClass = QStringLiteral("TFkhxx1"),
        .word = QStringLiteral("客户"),
        .listCaption = QStringLiteral("客户资料"),
        .shortLabel = QStringLiteral("客户简称"),
        .fullLabel = QStringLiteral("客户全称"),
        .newTitle = QStringLiteral("新增客户资料"),
        .modifyTitle = QStringLiteral("修改客户资料"),
        .noteFirst = QStringLiteral("说明：修改客户信息时，与之对应"),
        .noteSecond = QStringLiteral("的其他模块里的客户也随之改变！"),
        .browseCaption = QStringLiteral("浏览客户资料"),
        .queryCaption = QStringLiteral("查询客户资料"),
        .deleteCaption = QStringLiteral("删除客户"),
        .forceBox = QStringLiteral("同时删除已发生往来业务的客户"),
        .forceNote = QStringLiteral("默认不删除已发生往来业务的客户"),
        .shortEmpty = QStringLiteral("客户简称不可为空，请补充！"),
        .submitDone = QStringLiteral("该客户资料提交成功！"),
        .saveDone = QStringLiteral("该客户资料修改成功！"),
        .emptyModify = QStringLiteral("没有客户可修改！"),
        .emptyBrowse = QStringLiteral("没有客户可浏览！"),
        .emptyDelete = QStringLiteral("没有客户可删除！"),
        .emptyPrint = QStringLiteral("没有客户资料可打印！"),
        .bookWord = QStringLiteral("客户通讯录"),
        .cardWord = QStringLiteral("客户资料"),
        .cardDesignTitle = QStringLiteral("客户资料库"),
        .deleteQuestion = QStringLiteral("确实要删除该客户吗？"),
        .deleteDone = QStringLiteral("客户删除成功！"),
        .deleteKept = QStringLiteral("该客户已发生往来业务，未删除！"),
        .cardPaper = QPageSize::A4,
        .editor = [] { return static_cast<TPartnerEditor*>(Ftjkh1); },
        .browse = [] { return static_cast<TPartnerBrowse*>(Fllkh1); },
        .query = [] { return static_cast<TPartnerQuery*>(Fcxkh); },
        .deleter = [] { return static_cast<TPartnerDelete*>(Fsckh); },
        .book = [] { return static_cast<TPartnerBook*>(Fdykh1); },
        .card = [] { return static_cast<TPartnerCard*>(Fdykh2); },
    };
    return text;
}
