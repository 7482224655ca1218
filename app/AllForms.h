#pragma once

class FormFactories;

// The factories of every subsystem's forms, for the creation table.
void RegisterAllForms(FormFactories& factories);
