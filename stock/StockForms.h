#pragma once

class FormFactories;

// The warehouse forms (stock, transfers, price adjustments), for the creation table.
void RegisterStockForms(FormFactories& factories);
