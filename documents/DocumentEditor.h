#pragma once

#include "documents/DocumentMoney.h"
#include "documents/DocumentPrint.h"
#include "documents/DocumentProtocol.h"

#include "forms/Form.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class BitBtn;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class DateTimePicker;
class Dataset;
class Edit;
class QLabel;
struct DocumentKind;

// A lookup of an editor and the read-only edit that stands in its place in modify
// mode, showing the stored value; a click on that edit swaps in the lookup.
struct EditorLookup {
    DBLookupComboBox* lookup = nullptr;
    Edit* stored = nullptr;
    QString column;    // the header column it feeds (ghs, ck, sh)
    QString emptyText; // refusal when the lookup is shown and empty
};

// The controls that carry the protocol in every editor, by role.
struct DocumentEditorRoles {
    QLabel* title = nullptr;              // StaticText1: the EditorMode
    Edit* number = nullptr;               // Edit1, new mode
    Edit* storedNumber = nullptr;         // Edit11, modify mode
    DateTimePicker* date = nullptr;       // the document date
    DateTimePicker* settleDate = nullptr; // the payment (receipt, refund) date
    std::vector<EditorLookup> lookups;    // partner, warehouse, handler, in check order
    Edit* operatorEdit = nullptr;         // Edit8, read-only
    Edit* hiddenOperator = nullptr;       // the hidden operator field
    MoneyEdits money;
    DBGrid* grid = nullptr;
    DBNavigator* navigator = nullptr;
    BitBtn* commit = nullptr; // 提交单据
    BitBtn* save = nullptr;   // 保存单据
};

// The kind's own words in its editor.
struct DocumentEditorTexts {
    QString amountColumn = QStringLiteral("je"); // the line amount summed into the total
    QString deleteEmpty;                         // "没有采购明细可删除！"
    QString paidNowLabel;                        // "本次付款", named when it is refused
    // Named when the lines' total, or a partner total it moves, would leave the range.
    QString totalLabel = QStringLiteral("合计金额");
    // How many of the first lookups 删除明细 tests (partner and warehouse).
    std::size_t deleteTestsLookups = 2;
    // False for a kind whose total is its own (payroll): no HeaderMoneyRecompute, the
    // editor's linesChanged() instead.
    bool headerMoney = true;
    // Loading a stored document runs no money reaction: the edits show the stored
    // amounts exactly.
    bool quietLoad = false;
};

// The base of the document editors: the protocol's handlers over the roles (number,
// date, lookups, delete line, cancel on close, commit and modify-save with their
// failure turned into a message), the named editor adding its own checks, header
// values and line form.
class TDocumentEditor : public Form
{
    Q_OBJECT
public:
    TDocumentEditor(const DocumentKind& kind, QWidget* parent = nullptr);

    const DocumentKind& kind() const { return m_kind; }
    EditorMode mode() const;
    // The number of the lines: the number edit in new mode, the stored number in modify mode.
    QString numberInForce() const;
    // The lookup's text when it is shown, else the stored value it stands for.
    QString valueInForce(const EditorLookup& lookup) const;
    const DocumentEditorRoles& roles() const { return m_roles; }
    // Only for kinds with header money (DocumentEditorTexts::headerMoney).
    HeaderMoneyRecompute& money() { return *m_money; }
    Dataset& lineDataset() const;
    Dataset& headerDataset() const;
    // The stored header's id in modify mode (0 in new mode).
    qint64 storedId() const { return m_storedId; }
    // The numbers whose lines the editor showed since it opened.
    const QStringList& numbersShown() const { return m_numbersShown; }
    // Line selection of the mode: the number's "dz" lines in new mode, every line of
    // the stored number but the "ds" ones in modify mode.
    void selectLinesInForce();

    // The header row as the edits give it now, by the kind's columns: number and date
    // (new mode), the lookups in force, the money, the operator (new mode) and, for a
    // kind with an invoice box, the tax; then the kind's own values. nullopt after the
    // refusal of a paid-now text that is not an amount.
    std::optional<DocumentHeader> HeaderFromEdits(const QString& caption);
    // The full money recompute over the lines shown, as a line form runs it.
    void RecomputeMoney();
    // A line form's test before it writes a line of `amount` (in place of a line of
    // `replaced`): the lines' total and the header money worked out from it stay within
    // the range. False after the range refusal naming the total, the focus on `focus`.
    bool LineAmountFits(Money replaced, Money amount, QWidget* focus, const QString& caption);
    // The field a range refusal of the total names ("合计金额").
    const QString& TotalLabel() const { return m_texts.totalLabel; }
    // The document as its print shows it: the edits as they are now, the dates in the
    // locale's short format, the capitals of the money's total (header money kinds), and
    // the tax line (kinds with an invoice box).
    DocumentPrintValues PrintValues();
    TaxLineValues PrintTaxLine() const;

    // The list's 新增 and 修改, steps 1 to 7 (the caller shows the editor); `written`
    // runs whenever the editor changed the list's rows: after every commit or
    // modify-save and after the number test (the list's RefreshListTotals).
    void PrepareNew(std::function<void()> written);
    // False (after the message) when the header dataset has no row.
    bool PrepareModify(std::function<void()> written, const QString& emptyText);

protected:
    void bindRoles(DocumentEditorRoles roles, DocumentEditorTexts texts);

    // The kind's part of opening: new-mode defaults, stored values in modify mode.
    virtual void prepareNewValues() {}
    virtual void loadStored(Dataset& header) = 0;
    // Header values only the kind has (the sale's commission flag).
    virtual void putOwnHeaderValues(DocumentHeader& /*header*/) const {}
    // After the lines shown changed (number, delete), for a kind without header money;
    // kinds with it have HeaderMoneyRecompute do the work.
    virtual void linesChanged() {}

    // Handlers of the protocol.
    void NumberChange();
    void NumberExit();
    void DateChange();
    void DeleteLine(const QString& caption);
    void FormClose() override;

    // What a money kind loads from its stored header: the stored number, both dates, the
    // lookups' stored values, the operator and the money edits.
    void loadStoredHeader(Dataset& header);

    // The lookup checks, in order; false after the refusal.
    bool lookupsChosen(const QString& caption);
    // Number completeness (new mode only); false after the refusal.
    bool numberComplete(const QString& caption);
    // Runs the commit or modify-save; a refusal or a database error becomes a message
    // and the editor stays open. True when it was written.
    bool runCommit(DocumentSteps& steps, const DocumentHeader& header, const QString& caption);
    bool runModifySave(DocumentSteps& steps, const DocumentHeader& edited, const QString& caption);
    // The header columns of the lookups in force; in modify mode a lookup still hidden
    // leaves its column out, so the stored row's current value stays.
    void putLookups(DocumentHeader& header) const;

    void written();

    // 提交单据 and 保存单据 once the kind's own header checks passed: an empty grid is
    // refused with `noLinesText` and 增加明细 (`addLine`) runs; else the header from the
    // edits is written, the partner list reopened and the success shown. The commit then
    // resets the editor for the next document, the modify-save closes it.
    void commitEdited(DocumentSteps& steps, const QString& caption, const QString& noLinesText,
                      const std::function<void()>& addLine);
    void saveEdited(DocumentSteps& steps, const QString& caption, const QString& noLinesText,
                    const std::function<void()>& addLine);
    // After a commit: today's dates and number, the lines of that number, the kind's
    // new-mode values and the money's start texts; the focus on the number.
    void resetAfterCommit();

private:
    // The shared tail of both writes: messages on failure, then the header dataset
    // on the written row (write returns its id) and the lines in force.
    bool runWrite(const std::function<qint64()>& write, QWidget* refusalFocus,
                  const QString& caption);
    bool linesToWrite(const QString& caption, const QString& noLinesText,
                      const std::function<void()>& addLine);
    // Reads the rows of the partners with these short names again in the data module's
    // partner list.
    void refreshPartners(const QStringList& shortNames);
    // The partner of the stored header (modify mode), as the file holds it now.
    QString storedPartner() const;
    void swapInLookup(const EditorLookup& lookup);
    void noteNumber(const QString& number);

    const DocumentKind& m_kind;
    DocumentEditorRoles m_roles;
    DocumentEditorTexts m_texts;
    std::unique_ptr<HeaderMoneyRecompute> m_money;
    std::function<void()> m_written;
    qint64 m_storedId = 0;
    QStringList m_numbersShown;
    bool m_loadingStored = false;
};
