#pragma once

#include "PurchaseTestKit.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

class Form;
class QAbstractButton;
class QLineEdit;
class QWidget;

// The line form of every kind as its editor opens it for a new document, for the tests of
// how each showing starts: the editor with its header given, the form, the control every
// showing opens in and, where the form takes a code, what finishes a line after the code
// and Enter (a scanner's keys).
class LineFormTest : public PurchaseTest
{
protected:
    struct LineFormCase {
        const char* name = nullptr;
        DocKind kind = DocKind::PurchaseReceipt;
        std::function<void()> openEditor{}; // shows the editor for a new document
        std::function<void()> header{};     // inside the editor: number, partner, warehouse...
        QAbstractButton* addLine = nullptr; // the editor's 增加明细
        Form* form = nullptr;
        QWidget* opening = nullptr; // where every showing starts
        QLineEdit* code = nullptr;  // nullptr: the form takes no code
        QAbstractButton* cancel = nullptr;
        // After the code and Enter, what the form's own rules leave to the operator before
        // the line is written (empty: Enter wrote it).
        std::function<void()> finish{};
        QStringList codes{}; // one for each showing, each naming goods the form takes
    };

    // The partners, warehouses and staff whom the cases' headers choose.
    void partnersOfEveryLineForm();
    // Those, and the products and stock the cases use.
    void readyForEveryLineForm();
    std::vector<LineFormCase> everyLineForm();

    // What lets the window system show a form before the operator works in it (nothing
    // offscreen).
    using Settle = std::function<void(Form&)>;
    // Shows the case's line form `showings` times in one editor opened for a new document:
    // `inForm(showing)` runs inside each showing, `inEditor` after the last, with the
    // editor still open (it then closes, cancelling the document).
    void inLineForm(const LineFormCase& c, int showings,
                    const std::function<void(int showing)>& inForm,
                    const std::function<void()>& inEditor, const Settle& settle = {});
    // Three showings of the case's line form in one editor, each left by a click on 取消:
    // each opens in its opening control, its code field empty, and the showing's code
    // scanned with Enter (and what the form's rules leave after it) writes its line.
    void scanEveryShowing(const LineFormCase& c, const Settle& settle = {});
    // The lines the editor's document holds with this code.
    int linesWith(const LineFormCase& c, const QString& code);
    // What a barcode scanner sends: the code's keys, then Enter, each to the control that
    // has the focus when it comes.
    static void scan(const QString& code);
    // Today's number of a new document of the kind.
    static QString numberOf(DocKind kind);
};
