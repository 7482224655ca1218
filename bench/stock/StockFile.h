#pragma once

#include "BenchKit.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <string>

// The stock benchmarks' file: 200,000 stock rows (with their purchase history, serial
// rows for the handsets and a sales row for every tenth) of 5,000 products of the six
// categories, quantity goods in halves so that rounding at every store matters; dated
// 2026-01-01, every twentieth 2026-05-01. Written once by GenerateStockFile; a small run's
// file has 4,000 stock rows of 500 products (and its own maker's name).
int StockFileRows();
int StockFileProducts();

void GenerateStockFile(const QString& path, const QByteArray& key);
BenchMaker StockFileMaker();

// The code of the stock row numbered `row` ("C0001200").
std::string StockFileCode(int row);
