#include "basic/Unitsckh.h"

TFsckh* Fsckh = nullptr;

TFsckh::TFsckh(QWidget* parent) : TPartnerDelete(CustomerTexts(), QStringLiteral("Fsckh"), parent)
{
}
