#pragma once

class FormFactories;

// The purchasing forms, for the creation table.
void RegisterPurchaseForms(FormFactories& factories);
