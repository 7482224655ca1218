/*
 * Keeps the shop's system information, a single dwsz row of six text columns, and the form that
 * edits it. LoadSystemInformation turns the current row of the shared dataset into six texts, and
 * SaveSystemInformation writes six texts back, appending a row when the table is empty or deleting
 * the row when the shop name is empty. TFdwsz1 refills its six edits from DM1->ATdwsz1 on each
 * showing with the fields locked. Ticking the box unlocks them, and the confirm button saves only
 * while the box is ticked.
 */
#include "core/Unitdwsz1.h"

#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/FormHelpers.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <array>

TFdwsz1* Fdwsz1 = nullptr;

const QStringList& SystemInformationColumns()
{
    // The order here is the order of Edit1 to Edit6 and of the texts that Load returns and Save
    // takes, so index i names the same field in all three places.
    static const QStringList columns = {QStringLiteral("dwsz"), QStringLiteral("xi1"),
                                        QStringLiteral("xi2"),  QStringLiteral("xi3"),
                                        QStringLiteral("xi4"),  QStringLiteral("xi5")};
    return columns;
}

QStringList LoadSystemInformation(const Dataset& dwsz)
{
    QStringList texts;
    for (const QString& column : SystemInformationColumns()) {
        const int index = dwsz.fieldIndex(column);
        // A closed or empty dataset, or a column it lacks, gives an empty text at that place
        // instead of shifting the rest, so the result always has six entries.
        texts.append(dwsz.active() && !dwsz.isEmpty() && index >= 0 ? dwsz.text(dwsz.recNo(), index)
                                                                    : QString());
    }
    return texts;
}

void SaveSystemInformation(Dataset& dwsz, const QStringList& texts)
{
    // QStringList::value returns an empty string for a missing index, so an empty list also lands
    // here and deletes the current row, if there is one.
    if (texts.value(0).isEmpty()) {
        if (!dwsz.isEmpty()) {
            dwsz.deleteRecord();
        }
        return;
    }
    try {
        // append and edit leave the dataset in a state that only post or cancel ends. The catch
        // below cancels, so a failed assignment or post leaves no half-written row, and then
        // rethrows to the caller.
        if (dwsz.isEmpty()) {
            dwsz.append();
        } else {
            dwsz.edit();
        }
        const QStringList& columns = SystemInformationColumns();
        // Texts past the end of the list are written as empty strings, so a shorter list clears
        // the remaining columns. Texts beyond the sixth are never read.
        for (qsizetype i = 0; i < columns.size(); ++i) {
            dwsz.field(columns.at(i)).setAsString(texts.value(i));
        }
        dwsz.post();
    } catch (...) {
        dwsz.cancel();
        throw;
    }
}

TFdwsz1::TFdwsz1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fdwsz1"));
    setWindowTitle(QStringLiteral("系统基本信息设置"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setClientSize(420, 330);

    StaticText1 =
        new QLabel(QStringLiteral("设置系统基本信息，可设置软件标题和报表打印信息"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    // The tick box sits in the caption line of the group box, which goes on "（也可全为空）".
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = new CheckBox(QStringLiteral("设置系统基本信息"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* captionRest = new QLabel(QStringLiteral("（也可全为空）"), GroupBox1);

    // Pointers to the member pointers let one loop create each edit and store it in its named
    // member. labels[i] goes beside edits[i] in grid row i+1, because row 0 holds the tick box's
    // caption line.
    const std::array<Edit**, 6> edits = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    const std::array<const char16_t*, 6> labels = {u"公司名称", u"地址",      u"联系人",
                                                   u"联系方式", u"保修信息1", u"保修信息2"};
    auto* fields = new QGridLayout(GroupBox1);
    auto* caption = new QHBoxLayout;
    caption->addWidget(CheckBox1);
    caption->addWidget(captionRest);
    caption->addStretch();
    fields->addLayout(caption, 0, 0, 1, 2);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        Edit* edit = new Edit(GroupBox1);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, QColor(0, 0, 128));
        edit->setPalette(palette);
        *edits[i] = edit;
        fields->addWidget(new QLabel(QString::fromUtf16(labels[i]), GroupBox1), int(i) + 1, 0);
        fields->addWidget(edit, int(i) + 1, 1);
    }

    BitBtn1 = new BitBtn(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new BitBtn(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    StaticText8 = new QLabel(QStringLiteral("操作步骤：1、在“□”  内打“√”"), this);
    StaticText8->setObjectName(QStringLiteral("StaticText8"));
    StaticText9 = new QLabel(QStringLiteral("2、填写系统信息，点击“确定”即可"), this);
    StaticText9->setObjectName(QStringLiteral("StaticText9"));

    auto* steps = new QVBoxLayout;
    steps->addWidget(StaticText8);
    steps->addWidget(StaticText9);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(steps, 1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(bottom);

    connect(CheckBox1, &CheckBox::changed, this, &TFdwsz1::CheckBox1Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFdwsz1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFdwsz1::BitBtn2Click);
    // The fields start locked, and FormShow locks them again on each showing.
    lockFields(true);
}

void TFdwsz1::lockFields(bool locked)
{
    for (Edit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) {
        edit->setColor(locked ? EditColor::Light3D : EditColor::Window);
        edit->setEnabled(!locked);
    }
}

void TFdwsz1::FormShow()
{
    // Each showing reloads the stored row, so text left unsaved from an earlier showing is thrown
    // away. It also starts with the box unticked and the fields locked.
    CheckBox1->setChecked(false);
    const QStringList texts = LoadSystemInformation(*DM1->ATdwsz1);
    const std::array<Edit*, 6> edits = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        edits[i]->setText(texts.value(qsizetype(i)));
    }
    lockFields(true);
}

void TFdwsz1::CheckBox1Click()
{
    // An unticked box locks the six fields and a ticked box unlocks them.
    lockFields(!CheckBox1->isChecked());
}

void TFdwsz1::BitBtn1Click()
{
    // Without the tick nothing is written, and focus goes back to the box.
    if (!CheckBox1->isChecked()) {
        MessageBox(QStringLiteral("请选择设置系统基本信息！"), QStringLiteral("设置提示"),
                   MsgIcon::Information);
        CheckBox1->setFocus();
        return;
    }
    try {
        // The texts follow the column order. An empty Edit1 deletes the stored row instead of
        // saving, yet the success message below is still shown.
        SaveSystemInformation(*DM1->ATdwsz1, {Edit1->text(), Edit2->text(), Edit3->text(),
                                              Edit4->text(), Edit5->text(), Edit6->text()});
    } catch (const DataError& error) {
        // On DataError the box stays ticked and the edits keep their texts, so the operator can
        // correct them and confirm again.
        ShowWriteFailure(error);
        return;
    }
    ShowMessage(QStringLiteral("恭喜您，系统信息设置成功！"));
    // After a save the box is unticked, so another save needs it ticked again.
    CheckBox1->setChecked(false);
}

void TFdwsz1::BitBtn2Click()
{
    close();
}
