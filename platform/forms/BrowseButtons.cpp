/*
 * Moves a dataset one browse step and sets which of the four browse buttons are enabled; the rule
 * depends only on the move and on the dataset's bof() or eof() afterwards.
 */
#include "forms/BrowseButtons.h"

#include "data/Dataset.h"

#include <QtWidgets/QAbstractButton>

namespace
{

// Null buttons are skipped, so a form may leave any of the four unset.
void enable(QAbstractButton* a, QAbstractButton* b, bool on)
{
    for (QAbstractButton* button : {a, b}) {
        if (button) {
            button->setEnabled(on);
        }
    }
}

} // namespace

void BrowseStep(Dataset& dataset, const BrowseButtons& buttons, BrowseMove move)
{
    switch (move) {
    case BrowseMove::First:
        dataset.first();
        enable(buttons.next, buttons.last, true);
        break;
    case BrowseMove::Prior:
        enable(buttons.next, buttons.last, true);
        dataset.prior();
        break;
    case BrowseMove::Next:
        enable(buttons.first, buttons.prior, true);
        dataset.next();
        break;
    case BrowseMove::Last:
        dataset.last();
        enable(buttons.first, buttons.prior, true);
        break;
    }
    // Only the end the move went towards is checked, so a Prior that reaches the beginning
    // disables First and Prior but leaves Next and Last as the switch set them.
    const bool backwards = move == BrowseMove::First || move == BrowseMove::Prior;
    if (backwards && dataset.bof()) {
        enable(buttons.first, buttons.prior, false);
    }
    if (!backwards && dataset.eof()) {
        enable(buttons.next, buttons.last, false);
    }
}

void EnableBrowseButtons(const BrowseButtons& buttons)
{
    enable(buttons.first, buttons.prior, true);
    enable(buttons.next, buttons.last, true);
}
