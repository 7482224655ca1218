#pragma once

#include "core/DocumentKinds.h"

#include "forms/Form.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class BitBtn;
class CheckBox;
class Connection;
class Dataset;
class RadioGroup;

// ---- the rule

// A standing line that holds a document of the kind (the catalogue's heldBy): its code
// and its own document's number. Of the given code only, when one is given; nullopt when
// none holds it or the kind names no holder.
struct HoldingLine {
    QString code;
    QString holder;
};
std::optional<HoldingLine> HoldingLineOf(Connection& db, const DocumentKind& kind,
                                         const QString& number, const QString& code = {});

// What one delete removed and passed over.
struct DocumentDeleteResult {
    int deleted = 0;
    int kept = 0;         // owing documents passed over by a batch
    QStringList partners; // the partners whose totals moved, each once
};

// DocumentDelete: removes committed documents of one kind with everything that was booked
// for them, by the kind's catalogue row:
//  - every line of the number, whatever its marker;
//  - the partner's totals: the document's due and settled-so-far taken off the partner's
//    due and settled columns and the balance recomputed (DocumentAccountEffect); a
//    partner missing from the master is passed over; kinds without money have no step;
//  - every journal row of the number (the advance and every later settlement);
//  - every row of the kind's own history table with the number (other kinds' history
//    rows that carry the number, such as a purchase return's exchange-in cgfx rows or
//    a sales return's xsfx rows, stay);
//  - the header row.
// Stock rows and serial rows are never touched. Values come from the stored header.
// A kind whose documents others may still hold names the holders in its catalogue row
// (heldBy): each stored number is tested first, and a held one throws DocumentRefusal
// with the row's words (a batch deletes nothing then).
// Every call runs in one Transaction: a failure throws DataError and leaves every
// document as it was (the header dataset is then read again).
class DocumentDelete final
{
public:
    explicit DocumentDelete(const DocumentKind& kind) : m_kind(kind) {}

    const DocumentKind& kind() const { return m_kind; }
    // Whether the kind refuses owing documents unless told otherwise: the kinds with a
    // settlement column.
    bool testsOwing() const { return m_kind.hasMoney(); }
    // Whether a row of the header dataset holds the owing word in its settlement column.
    bool isOwing(const Dataset& headers, int row) const;

    // One document by its header row id; a row that is gone deletes nothing.
    void deleteDocument(Connection& db, qlonglong headerId) const;

    // The delete form's two choices on the list's header dataset. The single delete
    // removes the current document (the form has made the owing test). The batch removes
    // every document the dataset holds when called, each once, passing over the owing
    // ones unless includeOwing; the dataset then holds just the documents passed over.
    DocumentDeleteResult deleteCurrent(Dataset& headers) const;
    DocumentDeleteResult deleteListed(Dataset& headers, bool includeOwing) const;

private:
    // Lines, account, journal, history of one stored header; false when it is gone. The
    // partner whose totals moved joins `partners`.
    bool deleteBookings(Connection& db, qlonglong headerId, QStringList& partners) const;
    // The refusal of a stored document that lines of another kind still hold.
    void refuseTakenBack(Connection& db, qlonglong headerId) const;
    const DocumentKind& m_kind;
};

// ---- the delete form

// The controls that play each role in a delete form.
struct DocumentDeleteRoles {
    RadioGroup* choice = nullptr; // 删除选项: 单个删除 (0), 批量删除 (1)
    CheckBox* owingBox = nullptr; // 同时删除“欠款帐单”; nullptr for kinds without money
    BitBtn* okButton = nullptr;   // 确定
    BitBtn* cancelButton = nullptr; // 取消
    QStringList notes;              // the note under the buttons, one label a line
};

// The delete form of a document list: works on the list's header dataset, deletes its
// current document or every document it lists (DocumentDelete), then brings the partner
// list up to date (the rows of the deleted documents' partners when it holds every
// partner, else every partner read again), rewrites the list's totals, says "单据删除成功！" and
// closes. A failed delete shows the reason and leaves the form open with nothing deleted. It keeps
// no state between showings.
class TDocumentDeleteForm : public Form
{
    Q_OBJECT
public:
    explicit TDocumentDeleteForm(DocKind document, QWidget* parent = nullptr);

    const DocumentKind& kind() const { return m_rule.kind(); }

protected:
    // Sets the roles' standard texts (the radio items, the box), lays them out with the
    // notes under the buttons and connects nothing: the named form connects its handlers,
    // which call OkClick and CancelClick.
    void bindRoles(const DocumentDeleteRoles& roles);
    void FormShow() override;

    void OkClick();
    void CancelClick();

private:
    Dataset& headers() const;
    DocumentDelete m_rule;
    DocumentDeleteRoles m_roles;
};
