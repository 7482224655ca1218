#pragma once

class FormFactories;

// The administration forms (users, rights, system information, data clearing,
// export holder), for the creation table.
void RegisterAdminForms(FormFactories& factories);
