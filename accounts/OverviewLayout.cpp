/*
 * Builds the read-only total edits, button columns and total lines that the overview forms lay out
 * in the same way.
 */
#include "accounts/OverviewLayout.h"

#include "forms/Controls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

Edit* OverviewTotalEdit(const char* name, QWidget* parent)
{
    auto* edit = Named(new Edit(QStringLiteral("0.00"), parent), name);
    edit->setReadOnly(true);
    return edit;
}

QGroupBox* OverviewButtonGroup(const QString& title, const std::vector<BitBtn*>& buttons,
                               QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(box);
    for (BitBtn* button : buttons) {
        // Each button is moved into the group box, so the box becomes its parent whatever parent
        // it had before.
        button->setParent(box);
        column->addWidget(button);
    }
    return box;
}

QLayout* OverviewTotalLine(const std::vector<std::pair<QString, Edit*>>& labelled, QWidget* parent)
{
    // The layout is returned without a parent, so the caller must add it to a layout; the labels
    // are parented to parent.
    auto* line = new QHBoxLayout;
    for (const auto& [label, edit] : labelled) {
        line->addWidget(new QLabel(label, parent));
        line->addWidget(edit);
    }
    return line;
}
