/*
 * Lays out a goods picker's search group, list head, grid and close button, and gives TGoodsPicker
 * its search behaviour over the role controls bound to it. bindRoles stores the roles, widens the
 * model edit and connects the category and brand handlers. FormShow resets those controls on each
 * show. searchFilter passes the roles to GoodsSearchFilter, runSearch applies the filter to a
 * list, and listHasRows checks that the list has rows. The roles are state that every member
 * reads, so bindRoles has to run before the form is shown or any handler fires.
 */
#include "documents/GoodsPicker.h"

#include "documents/AnalysisKit.h"

#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>
#include <QtWidgets/QVBoxLayout>

void LayOutGoodsPicker(Form& picker, QGroupBox* search, const GoodsPickerRoles& roles,
                       BitBtn* searchButton, const QString& listLabel, DBNavigator* navigator,
                       DBGrid* grid, BitBtn* closeButton)
{
    // The grid fills the search group itself: row 0 holds code and model, row 1 holds category and
    // brand, and row 2 holds the dates when the picker has them.
    auto* fields = new QGridLayout(search);
    int row = 0;
    // Without a code edit, columns 0 and 1 of row 0 stay empty, so the model keeps columns 2 and 3
    // in every picker.
    if (roles.code) {
        fields->addWidget(new QLabel(QStringLiteral("按串号/条码/编码搜索"), search), row, 0);
        fields->addWidget(roles.code, row, 1);
    }
    fields->addWidget(new QLabel(QStringLiteral("按型号搜索"), search), row, 2);
    fields->addWidget(roles.model, row, 3);
    ++row;
    fields->addWidget(roles.byCategory, row, 0);
    fields->addWidget(roles.category, row, 1);
    fields->addWidget(roles.byBrand, row, 2);
    fields->addWidget(roles.brand, row, 3);
    if (roles.byDate) {
        ++row;
        fields->addWidget(roles.byDate, row, 0);
        fields->addWidget(roles.from, row, 1);
        fields->addWidget(new QLabel(QStringLiteral("至"), search), row, 2);
        fields->addWidget(roles.to, row, 3);
    }
    // row now holds the last row used, so the button spans all of them from row 0: row + 1 is 3
    // with dates and 2 without.
    fields->addWidget(searchButton, 0, 4, row + 1, 1);

    auto* gridHead = new QHBoxLayout;
    gridHead->addWidget(new QLabel(listLabel, &picker));
    gridHead->addStretch();
    gridHead->addWidget(navigator);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(&picker);
    layout->addWidget(search);
    layout->addLayout(gridHead);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
}

namespace
{

// Room for a model name whole: twelve capitals and digits as models are written, in the
// edit's font, with the frame and free pixels the edit keeps round its text.
void HoldModelName(Edit& edit)
{
    static const QString sampleModel = QStringLiteral("XC9000ProMax");
    constexpr int innerMargin = 2;
    const QFontMetrics metrics = edit.fontMetrics();
    const QMargins margins = edit.textMargins();
    // The width is the sample's advance plus twice innerMargin, the edit's left and right text
    // margins and one pixel. The style then adds its frame to that size, and the result is set
    // only as a minimum, so the edit can still grow.
    const QSize text(metrics.horizontalAdvance(sampleModel) + 2 * innerMargin + margins.left() +
                         margins.right() + 1,
                     metrics.height());
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // The frame width is counted only when the edit draws a frame; otherwise the style is asked
    // for a size with a line width of zero.
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    edit.setMinimumWidth(
        edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &edit).width());
}

} // namespace

void TGoodsPicker::bindRoles(GoodsPickerRoles roles)
{
    // category and byBrand are connected without a check and are used by FormShow and the
    // handlers, so a picker must supply them; the date pair is linked only when both ends exist.
    m_roles = roles;
    if (m_roles.model) {
        HoldModelName(*m_roles.model);
    }
    if (m_roles.from && m_roles.to) {
        LinkDatePair(m_roles.from, m_roles.to);
    }
    connect(m_roles.category, &ComboBox::changed, this, &TGoodsPicker::CategoryChange);
    connect(m_roles.byBrand, &CheckBox::changed, this, &TGoodsPicker::ByBrandClick);
}

void TGoodsPicker::FormShow()
{
    for (Edit* text : {m_roles.code, m_roles.model}) {
        if (text) {
            text->clear();
        }
    }
    m_roles.category->setText(QStringLiteral("手机"));
    for (CheckBox* box : {m_roles.byCategory, m_roles.byBrand, m_roles.byDate}) {
        if (box) {
            box->setChecked(false);
        }
    }
    if (m_roles.from && m_roles.to) {
        m_roles.from->setDate(QDate::currentDate());
        m_roles.to->setDate(QDate::currentDate());
    }
}

void TGoodsPicker::CategoryChange()
{
    BrandByCategory(*DM1->ATppsz1, m_roles.category->text());
}

void TGoodsPicker::ByBrandClick()
{
    // Ticking the brand also ticks the category, so the filter then holds both lb and pp, and the
    // brand list on DM1->ATppsz1 narrows to that category.
    if (m_roles.byBrand->isChecked()) {
        m_roles.byCategory->setChecked(true);
        BrandByCategory(*DM1->ATppsz1, m_roles.category->text());
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}

AnalysisFilter GoodsSearchFilter(const QString& table, const QString& modelColumn,
                                 const GoodsPickerRoles& roles)
{
    AnalysisFilter filter(table);
    // The model's text is always applied. The code is applied only when the role exists, category
    // and brand only when ticked, and the dates only when byDate exists and is ticked.
    filter.contains(modelColumn, roles.model->text());
    if (roles.code) {
        filter.contains(QStringLiteral("ch"), roles.code->text());
    }
    if (roles.byCategory->isChecked()) {
        filter.equals(QStringLiteral("lb"), roles.category->text());
    }
    if (roles.byBrand->isChecked()) {
        filter.equals(QStringLiteral("pp"), roles.brand->text());
    }
    if (roles.byDate && roles.byDate->isChecked()) {
        filter.dateRange(QStringLiteral("kdrq"), roles.from->date(), roles.to->date());
    }
    return filter;
}

AnalysisFilter TGoodsPicker::searchFilter(const QString& table, const QString& modelColumn) const
{
    return GoodsSearchFilter(table, modelColumn, m_roles);
}

void TGoodsPicker::runSearch(const AnalysisFilter& filter, Dataset& list)
{
    try {
        filter.applyTo(list);
    } catch (const DataError& error) {
        // On a DataError the error is shown and the done notice is skipped.
        ShowDataError(error);
        return;
    }
    Inform(QStringLiteral("搜索完毕！"), QStringLiteral("提示"));
}

bool TGoodsPicker::listHasRows(const Dataset& list)
{
    if (list.active() && !list.isEmpty()) {
        return true;
    }
    Inform(QStringLiteral("没有满足条件的商品，请重新查询！"), QStringLiteral("提示"));
    return false;
}
