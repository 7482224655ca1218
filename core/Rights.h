#pragma once

#include <QtCore/QString>

class Dataset;
class QWidget;

// The rights tests. Rights are read at the moment of use and never cached.

// Puts the dataset's current row on the LAST row whose yhm equals the name exactly
// (case-sensitive, no trimming). Returns false, leaving the cursor alone, when no row
// matches: the callers treat that as a refusal.
bool FindOperatorRow(Dataset& rightsTable, const QString& operatorName);

// The rights table's dataset of the data module (yhsz .. yhsz6).
Dataset& RightsDataset(const QString& table);

// How a command reads its flag: most refuse only on "2"; two panel buttons refuse
// unless the flag is "1".
enum class RightTest { RefuseOnDenied, RefuseUnlessGranted };

// The test in front of every gated command: finds the operator's row (the main
// window's operator), reads the flag, and refuses with the rights warning.
bool RequireRight(const QString& table, const QString& flag,
                  RightTest test = RightTest::RefuseOnDenied);

// Enables each button the form's operation flags guard when the flag is exactly "1";
// with no row for the operator every guarded button is disabled. The buttons are
// found by their names among the form's children.
void ApplyOperationRights(QWidget& form, const QString& formClass);

// The rights warning and its caption.
inline constexpr const char16_t* NoRightText = u"你无权使用本功能模块，请与系统管理员联系！";
inline constexpr const char16_t* NoRightCaption = u"友情提醒";
