#pragma once

class FormFactories;

// The basic-data forms, for the creation table.
void RegisterBasicForms(FormFactories& factories);
