#pragma once

class Dataset;
class QAbstractButton;

// The four moving buttons of a browse form (第一单, 上一单, 下一单, 最后一单), enabled
// as the old browse forms did: a move towards the beginning enables the two buttons
// towards the end and, when the dataset then reports its beginning, disables the two
// towards the beginning; likewise the other way. The dataset reports its beginning
// only after a move to the first row or a step back pressed on the first row, so
// "上一单" on the second row leaves both buttons enabled.
struct BrowseButtons {
    QAbstractButton* first = nullptr;
    QAbstractButton* prior = nullptr;
    QAbstractButton* next = nullptr;
    QAbstractButton* last = nullptr;
};

enum class BrowseMove { First, Prior, Next, Last };

// Moves the dataset (which must be open) and sets the buttons.
void BrowseStep(Dataset& dataset, const BrowseButtons& buttons, BrowseMove move);

// All four enabled, as at the start of the run.
void EnableBrowseButtons(const BrowseButtons& buttons);
