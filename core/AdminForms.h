#pragma once

class FormFactories;
class QString;

// The administration forms (users, rights, system information, data clearing,
// export holder), for the creation table.
void RegisterAdminForms(FormFactories& factories);

// What the administration forms show when a write failed and was rolled back: the
// reason, and that nothing was changed.
void ShowAdminWriteFailure(const QString& reason);
