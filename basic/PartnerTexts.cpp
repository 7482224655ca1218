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
    static const PartnerText text{
        PartnerKind::Supplier,
        QStringLiteral("TFghsxx1"),
        QStringLiteral("供应商"),
        QStringLiteral("供应商资料"),
        QStringLiteral("供应商简称"),
        QStringLiteral("供应商全称"),
        QStringLiteral("新增供应商资料"),
        QStringLiteral("修改供应商资料"),
        QStringLiteral("说明：修改供应商信息时，与之对应"),
        QStringLiteral("的其他模块里的供应商也随之改变！"),
        QStringLiteral("浏览供应商资料"),
        QStringLiteral("查询供应商资料"),
        QStringLiteral("删除供应商"),
        QStringLiteral("同时删除已发生往来业务的供应商"),
        QStringLiteral("默认不删除已发生往来业务的供应商"),
        QStringLiteral("供应商简称不可为空，请补充！"),
        QStringLiteral("该供应商资料提交成功！"),
        QStringLiteral("该供应商资料修改成功！"),
        QStringLiteral("没有供应商可修改！"),
        QStringLiteral("没有供应商可浏览！"),
        QStringLiteral("没有供应商可删除！"),
        QStringLiteral("没有供应商资料可打印！"),
        QStringLiteral("供应商通讯录"),
        QStringLiteral("供应商资料"),
        QStringLiteral("供应商资料库"),
        QStringLiteral("确实要删除该供应商吗？"),
        QStringLiteral("供应商删除成功！"),
        QStringLiteral("该供应商已发生往来业务，未删除！"),
        QPageSize::A4Small,
        [] { return static_cast<TPartnerEditor*>(Ftjghs1); },
        [] { return static_cast<TPartnerBrowse*>(Fllghs1); },
        [] { return static_cast<TPartnerQuery*>(Fcxghs); },
        [] { return static_cast<TPartnerDelete*>(Fscghs); },
        [] { return static_cast<TPartnerBook*>(Fdyghs1); },
        [] { return static_cast<TPartnerCard*>(Fdyghs2); },
    };
    return text;
}

const PartnerText& CustomerTexts()
{
    static const PartnerText text{
        PartnerKind::Customer,
        QStringLiteral("TFkhxx1"),
        QStringLiteral("客户"),
        QStringLiteral("客户资料"),
        QStringLiteral("客户简称"),
        QStringLiteral("客户全称"),
        QStringLiteral("新增客户资料"),
        QStringLiteral("修改客户资料"),
        QStringLiteral("说明：修改客户信息时，与之对应"),
        QStringLiteral("的其他模块里的客户也随之改变！"),
        QStringLiteral("浏览客户资料"),
        QStringLiteral("查询客户资料"),
        QStringLiteral("删除客户"),
        QStringLiteral("同时删除已发生往来业务的客户"),
        QStringLiteral("默认不删除已发生往来业务的客户"),
        QStringLiteral("客户简称不可为空，请补充！"),
        QStringLiteral("该客户资料提交成功！"),
        QStringLiteral("该客户资料修改成功！"),
        QStringLiteral("没有客户可修改！"),
        QStringLiteral("没有客户可浏览！"),
        QStringLiteral("没有客户可删除！"),
        QStringLiteral("没有客户资料可打印！"),
        QStringLiteral("客户通讯录"),
        QStringLiteral("客户资料"),
        QStringLiteral("客户资料库"),
        QStringLiteral("确实要删除该客户吗？"),
        QStringLiteral("客户删除成功！"),
        QStringLiteral("该客户已发生往来业务，未删除！"),
        QPageSize::A4,
        [] { return static_cast<TPartnerEditor*>(Ftjkh1); },
        [] { return static_cast<TPartnerBrowse*>(Fllkh1); },
        [] { return static_cast<TPartnerQuery*>(Fcxkh); },
        [] { return static_cast<TPartnerDelete*>(Fsckh); },
        [] { return static_cast<TPartnerBook*>(Fdykh1); },
        [] { return static_cast<TPartnerCard*>(Fdykh2); },
    };
    return text;
}
