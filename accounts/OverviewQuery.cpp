/*
 * Dialog that requeries the partner dataset of one kind by name and contact text. After a
 * successful query it asks that kind's overview to move its totals to the last position, reports
 * completion and closes. On an error it stays open.
 */
#include "accounts/OverviewQuery.h"

#include "accounts/PartnerOverview.h"
#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TOverviewQuery::TOverviewQuery(PartnerKind kind, const QString& name, const QString& caption,
                               const QString& nameLabel, QWidget* parent)
    : Form(parent), m_kind(kind)
{
    setObjectName(name);
    setWindowTitle(caption);
    setClientSize(320, 150);
    Edit1 = Named(new Edit(this), "Edit1");
    Edit2 = Named(new Edit(this), "Edit2");
    Edit1->setMaxLength(50);
    Edit2->setMaxLength(50);
    BitBtn1 = Named(new BitBtn(QStringLiteral("查询"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    // BitBtn2 is the dialog's cancel button.
    setCancelButton(BitBtn2);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(nameLabel, this), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("按联系人查询"), this), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TOverviewQuery::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TOverviewQuery::BitBtn2Click);
}

// Each showing starts with both fields empty and the cursor in the name field.
void TOverviewQuery::FormShow()
{
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

void TOverviewQuery::BitBtn1Click()
{
    try {
        // Requires DM1 to be set, because it is dereferenced without a check.
        QueryPartnerAccounts(PartnerDataset(*DM1, m_kind), m_kind, Edit1->text(), Edit2->text());
    } catch (const DataError& error) {
        ShowDataError(error);
        // On an error the dialog stays open with the entered text intact.
        return;
    }
    // If no overview of this kind is open, the totals step is skipped.
    if (TPartnerOverview* overview = OverviewOf(m_kind)) {
        overview->TotalsToLast();
    }
    ShowMessage(QStringLiteral("查询完毕！"));
    // The dialog closes only after a query that succeeded.
    close();
}
