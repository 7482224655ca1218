#pragma once

#include <QtCore/QString>

#include <utility>
#include <vector>

class BitBtn;
class Edit;
class QGroupBox;
class QLayout;
class QWidget;

// Pieces the two overviews lay out alike.

// A read-only total edit showing "0.00".
Edit* OverviewTotalEdit(const char* name, QWidget* parent);
// A titled group with its buttons in one column.
QGroupBox* OverviewButtonGroup(const QString& title, const std::vector<BitBtn*>& buttons,
                               QWidget* parent);
// The total line: each label and its edit, the labels as the forms word them (the
// balance formula's signs are left to the legend's reader, not spelled out).
QLayout* OverviewTotalLine(const std::vector<std::pair<QString, Edit*>>& labelled, QWidget* parent);
