#pragma once

class FormFactories;

// The sales forms, for the creation table.
void RegisterSalesForms(FormFactories& factories);
