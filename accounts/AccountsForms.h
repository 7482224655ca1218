#pragma once

class FormFactories;

// The accounts forms (partner accounts, payroll), for the creation table.
void RegisterAccountsForms(FormFactories& factories);
