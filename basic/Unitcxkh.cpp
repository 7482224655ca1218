/*
 * Customer query form: the shared query form over customer texts.
 */
#include "basic/Unitcxkh.h"

TFcxkh* Fcxkh = nullptr;

TFcxkh::TFcxkh(QWidget* parent) : TPartnerQuery(CustomerTexts(), QStringLiteral("Fcxkh"), parent) {}
