#pragma once

#include "documents/DocumentProtocol.h"

#include "data/Money.h"
#include "forms/Form.h"

#include <QtCore/QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <optional>
#include <vector>

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Dataset;
class Edit;
class TDocumentEditor;
class QGroupBox;
class QLabel;
class QWidget;
struct StockLine;

// A wanted attribute of a line (colour, configuration): the box that says it is
// wanted, the lookup to choose it, and the read-only edit that shows the stored value
// in edit mode (a click on it swaps in the lookup).
struct LineAttribute {
    CheckBox* wanted = nullptr;
    DBLookupComboBox* lookup = nullptr;
    Edit* stored = nullptr;
    QString emptyText; // "颜色不可为空，请补充！"
};

// The controls of a line form that picks goods from the product list, by role.
struct DocumentLinesRoles {
    Edit* code = nullptr;
    Edit* category = nullptr;
    Edit* brand = nullptr;
    Edit* model = nullptr;
    Edit* unit = nullptr;
    Edit* quantity = nullptr;
    Edit* price = nullptr;
    Edit* discount = nullptr;
    Edit* amount = nullptr;
    LineAttribute colour;
    LineAttribute config;
    Edit* note = nullptr;
    CheckBox* copy = nullptr; // 复制本条信息
    DBGrid* products = nullptr;
    ComboBox* searchCategory = nullptr;
    CheckBox* byCategory = nullptr;
    CheckBox* byBrand = nullptr;
    DBLookupComboBox* searchBrand = nullptr;
    Edit* searchModel = nullptr;
    DBNavigator* navigator = nullptr;
    QLabel* navigatorLabel = nullptr;
    BitBtn* add = nullptr;
    BitBtn* save = nullptr;
};

// The base of the line forms that take goods from the product list (receipts): the
// quantity rule of the categories, the line amount, the product search and pick, the
// colour and configuration in force, loading a line into the fields, and the reset
// after an add.
// The quantity rule of a line's category: "手机", "SIM卡", "CDMA机" set "1", read-only;
// "配件", "电话机", "小灵通" set "0", editable; any other text leaves the quantity.
void QuantityByCategory(Edit* quantity, const QString& category);
// A line's category changed: its quantity rule, colour wanted but for "SIM卡", and the
// configuration wanted for the goods tracked by configuration.
void CategoryWants(const QString& category, Edit* quantity, CheckBox* colourWanted,
                   CheckBox* configWanted);
// The returned goods of a return line: picked (product, category and brand filled),
// with a code, a valid price, discount and quantity, the quantity not 0. `word` is how
// the kind names the returned goods ("退出" / "退回").
struct ReturnedGoodsEdits {
    Edit* code;
    Edit* product;
    Edit* category;
    Edit* brand;
    Edit* price;
    Edit* discount;
    Edit* quantity;
};
bool ReturnedGoodsAcceptable(const ReturnedGoodsEdits& goods, const QString& word,
                             const QString& caption);
// The goods of an exchange line (received back on a purchase return, given out on a sales
// return): picked, with a code, a valid price, discount and quantity, the quantity a whole
// number not 0, and the colour and configuration chosen where the line form enters them.
// Which edits show the goods picked, and where the pick prompt shows, is the kind's.
struct ExchangeGoodsEdits {
    QString word;                // "换回" / "换出"
    std::array<Edit*, 3> picked; // empty: nothing picked yet
    Edit* pickPrompt;            // shows "点击此处,录入…货品"
    Edit* code;
    Edit* price;
    Edit* discount;
    Edit* quantity;
    // Entered on the line form (nullptr: they come with the picked stock row).
    CheckBox* colourWanted = nullptr;
    DBLookupComboBox* colour = nullptr;
    CheckBox* configWanted = nullptr;
    DBLookupComboBox* config = nullptr;
};
bool ExchangeGoodsAcceptable(const ExchangeGoodsEdits& goods, const QString& caption);
// The checks of a return line before its own tests: the returned goods, an exchange line's
// goods (nullptr: a return only), then the line's price difference and the document's total
// it joins in `editor`. False after the refusal.
bool ReturnLineAcceptable(TDocumentEditor& editor, const ReturnedGoodsEdits& returned,
                          const QString& word, const ExchangeGoodsEdits* exchange,
                          const QString& caption);
// A return line's codes not yet in the document: no row of `lines` with the returned code,
// nor with a non-empty exchange code equal to the exchange edit's (nullptr: not tested).
// Refusals name the goods by the kind's words, caption "提交警告".
bool ReturnCodesNotTwice(const Dataset& lines, Edit* code, const QString& word, Edit* exchangeCode,
                         const QString& exchangeWord);
// The frame of a return line form: its title, the row of the kind and reason, the returned
// and exchange groups side by side (`even`: sharing the width evenly), and the button row:
// `leading`, the money unit, then the buttons at the right. Every showing opens at the kind.
void LayOutReturnLine(Form* form, const QString& title, ComboBox* kind, Edit* reason,
                      QGroupBox* returned, QGroupBox* exchange, bool even,
                      std::initializer_list<QWidget*> leading,
                      std::initializer_list<BitBtn*> buttons);
// What becomes of a typed quantity, price or discount whose amount leaves the range: it
// stays in its edit, refused again with each key (Kept); or its edit goes back to the text
// it accepted last, the refusal told once for that value (Undone).
enum class RangeRefusal { Kept, Undone };

// The amount edit follows a change of the quantity, price or discount (LineAmountChange).
void FollowLineAmount(QObject* owner, Edit* quantity, Edit* price, Edit* discount, Edit* amount,
                      RangeRefusal refusal = RangeRefusal::Kept);
// Enter on a return line form: in the returned quantity it submits a return only and goes on
// to the exchange code on an exchange; in the exchange note it submits.
void ReturnLineEnterKeys(Edit* returnedQuantity, Edit* exchangeCode, Edit* exchangeNote,
                         const std::function<bool()>& exchanging,
                         const std::function<void()>& submit);
// A picker's rows selected (`sql` over `params`) before it opens: false after a failure's
// message, or after `emptyText` (under `caption`) when there are none.
bool SelectForPicker(Dataset& rows, const QString& sql, const QVariantList& params,
                     const QString& emptyText, const QString& caption = QStringLiteral("提示"));
// A line form's edits filled from the current row of a dataset (a picked row), in the order
// given: a category's quantity rule runs before a quantity given after it stands.
void FillEdits(Dataset& rows, std::initializer_list<std::pair<Edit*, const char*>> edits);
// The edits' texts into the columns of the dataset's row being written.
void PutEditTexts(Dataset& row, std::initializer_list<std::pair<const char*, const Edit*>> edits);
// Edits and the columns of a row they show, in the order they are filled.
using EditColumns = std::vector<std::pair<Edit*, const char*>>;
void FillEdits(Dataset& rows, const EditColumns& edits);
// The goods the edits show (checked texts) by their stock columns ("ch", "ys", "lb", "pp",
// "gg", "pz", "dw", "bz", "sl", "dj", "zk", "je"; others are not goods): the code trimmed,
// a column without an edit empty.
StockLine GoodsOfEdits(const EditColumns& edits);
// Each edit back to its first text (its refill "0.00", "100", "0", else empty), in the
// order given: a category's quantity rule runs before a quantity given after it.
void ResetEdits(std::initializer_list<Edit*> edits);
// The price difference of a return line about to be written: the returned goods' amount
// less the exchange goods' (none: nullptr), each quantity × price × discount / 100.
// nullopt after the range refusal.
std::optional<Money> ReturnDifferenceOrRefuse(const ReturnedGoodsEdits& returned,
                                              const ReturnedGoodsEdits* exchange,
                                              const QString& caption);
// After a change of a line's quantity, price or discount: amount := quantity × price ×
// discount / 100, or "0.00" when the changed edit reads 0. A price or an amount beyond the
// range is refused with the range message (naming 单价 or 金额), as ShowLineAmount does.
void LineAmountChange(Edit* changed, const Edit* quantity, Edit* price, const Edit* discount,
                      Edit* amount, RangeRefusal refusal = RangeRefusal::Kept);
// Shows a line amount worked out after a change of `changed`; an amount beyond the range
// is refused with the range message naming `label`, the focus on `changed`, and the amount
// shows "0.00"; with RangeRefusal::Undone the message is shown once for the same refused
// text and `changed` goes back to the text it accepted last (Edit::refuseChange). What
// LineAmountChange does, for lines whose amount is worked out otherwise.
void ShowLineAmount(Edit* changed, const QString& label, Edit* amount,
                    const std::function<Money()>& amountOf,
                    RangeRefusal refusal = RangeRefusal::Kept);
// The amount of a line about to be written, quantity × price × discount / 100, from edits
// whose texts were checked; nullopt after the range refusal naming `label`, the focus on
// the price.
std::optional<Money> LineAmountOrRefuse(const Edit* quantity, Edit* price, const Edit* discount,
                                        const QString& caption,
                                        const QString& label = QStringLiteral("金额"));
// A line discount below 0 is refused, naming the field; above 100 stays allowed.
bool DiscountNotNegative(Edit* discount, const QString& label, const QString& caption);
// A quantity of 0 is refused with the kind's text, the focus on it.
bool QuantityNotZero(Edit* quantity, const QString& text, const QString& caption);
// The first checks of a line whose goods a stock row fills: the goods shown (category, brand
// and model; one empty refuses with `emptyGoods`), then the code given (else `emptyCode`
// under `codeCaption`). The focus goes to the code. False after the refusal.
bool PickedGoodsGiven(Edit* code, std::array<const Edit*, 3> goods, const QString& emptyGoods,
                      const QString& emptyCode, const QString& caption, const QString& codeCaption);
// The code entered not yet among the document's lines but the one being changed
// (exceptRowId, LineCodes): else `twice`, the focus on the code. False after the refusal.
bool CodeNotInLines(const Dataset& lines, Edit* code, qint64 exceptRowId, const QString& twice,
                    const QString& caption, MsgIcon icon);

// A line form's search: the category and the brand, each refused empty (caption "提示")
// while its box is ticked. False after the refusal.
bool SearchChoicesGiven(const CheckBox* byCategory, ComboBox* category, const CheckBox* byBrand,
                        DBLookupComboBox* brand);
// The brand lookup lists the category's brands only.
void ListBrandsOf(const QString& category);
// 按品牌搜索 ticked ticks 按类别搜索 and lists the category's brands; unticked lists all.
void ByBrandToggled(const CheckBox* byBrand, CheckBox* byCategory, const QString& category);
// The line's values into the columns of the dataset's row being written (money as its
// count of ten-thousandths).
void PutLineValues(Dataset& row, const DocumentLine& line);

class TDocumentLines : public Form
{
    Q_OBJECT
public:
    explicit TDocumentLines(QWidget* parent = nullptr);

    const DocumentLinesRoles& roles() const { return m_roles; }
    // The attribute's value in force: the lookup's text while it is shown, the stored
    // value while the stored edit stands in its place, "无" when it is not wanted.
    static QString ValueInForce(const LineAttribute& attribute);

protected:
    void bindRoles(DocumentLinesRoles roles);

    // Whenever the category text changes: quantity and the wanted boxes.
    void CategoryChange();
    void AmountChange();
    void PickProduct();
    void SearchProducts();
    void SearchCategoryChange();
    void ByBrandClick();
    // Loads the line dataset's current line into the fields (edit mode).
    void LoadLine(Dataset& lines);
    // After an add without 复制本条信息.
    void ClearEntry();
    // Add or edit mode: which buttons, lookups and navigator show; an add showing starts
    // with no colour or configuration chosen.
    void ShowMode(bool adding);
    // The attribute checks of an add or save; false after the refusal.
    bool attributesChosen(const QString& caption);
    // Enter right after a refusal left the focus short of the line (the colour or
    // configuration chosen after it): the add, or the save in edit mode, as Enter in the
    // code runs it.
    void SubmitEntry();

private:
    void swapInLookup(const LineAttribute& attribute);
    DocumentLinesRoles m_roles;
};
