#pragma once

#include "documents/DocumentDelete.h"

// The transfer delete form: deletes transfers of the transfer list with their lines and
// transfer history; nothing is owed, so no document is refused, and the goods stay where
// the transfer moved them.
class TFscjtz final : public TDocumentDeleteForm
{
    Q_OBJECT
public:
    explicit TFscjtz(QWidget* parent = nullptr);

    RadioGroup* RadioGroup1 = nullptr; // 删除选项
    BitBtn* BitBtn1 = nullptr;         // 确定
    BitBtn* BitBtn2 = nullptr;         // 取消

    void BitBtn1Click() { OkClick(); }
    void BitBtn2Click() { CancelClick(); }
};

extern TFscjtz* Fscjtz;
