#pragma once

#include "documents/AnalysisKit.h"

#include "forms/Form.h"

#include <QtCore/QString>

#include <array>

class BitBtn;
class Dataset;
class QLabel;
class TDM1;

struct StatisticsSetup {
    QString name{};                    // Fcgfltj1
    QString caption{};                 // 采购分类统计
    Dataset* TDM1::*history = nullptr; // every history row (统计所有…)
    QString historyTable{};            // cgfx
    Dataset* TDM1::*work = nullptr;    // the summary's groups (统计当前…)
    QString noun{}; // 采购: "没有采购记录可统计！", "统计所有采购记录"
    // 统计所有…记录 reopens the shared history dataset on every row and counts it (it
    // then holds them all); otherwise it counts the table in one pass and leaves the
    // dataset as it was, which is what a history of any size needs.
    bool openHistory = false;
};

// CategoryStatistics of the history table or of the summary's work rows. Showing the
// form presses the second button. The statistics forms differ only in their noun, so
// the base builds and names their controls.
class TCategoryStatisticsForm : public Form
{
    Q_OBJECT
public:
    explicit TCategoryStatisticsForm(StatisticsSetup setup, QWidget* parent = nullptr);

    QLabel* ST5 = nullptr;     // heading
    BitBtn* BitBtn1 = nullptr; // 关闭
    BitBtn* BitBtn2 = nullptr; // 统计所有…记录
    BitBtn* BitBtn3 = nullptr; // 统计当前…记录
    QLabel* tj1 = nullptr;     // quantities 手机 .. 配件
    QLabel* tj2 = nullptr;
    QLabel* tj3 = nullptr;
    QLabel* tj4 = nullptr;
    QLabel* tj5 = nullptr;
    QLabel* tj6 = nullptr;
    QLabel* tj11 = nullptr; // amounts 手机 .. 配件
    QLabel* tj12 = nullptr;
    QLabel* tj13 = nullptr;
    QLabel* tj14 = nullptr;
    QLabel* tj15 = nullptr;
    QLabel* tj16 = nullptr;

    void BitBtn1Click() { close(); }
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormShow() override;

private:
    std::array<QLabel*, 6> quantities() const;
    std::array<QLabel*, 6> amounts() const;
    void showTotals(const CategoryTotals& totals, const QString& heading);
    StatisticsSetup m_setup;
};
